/*
 * Gathers one element's parts from four separate land tables, all keyed by the element id.
 */
#include "game/homeland/ElementDataProfile.h"

#include "game/homeland/LandDetail.h"
#include "model/Land.h"

ElementDataProfile ElementDataProfile::From(const LandDetail& land, int32_t id) {
    ElementDataProfile p;
    if (!land.Data) return p;
    const auto& d = *land.Data;
    // Each part is looked up independently, so an element may have some and lack others.
    if (const auto* e = d.elementMap.Find(id)) p.basic = *e;
    if (const auto* b = d.elementBagMap.Find(id)) p.elementBag = *b;
    if (const auto* s = d.elementSlotMap.Find(id)) p.elementSlot = *s;
    if (const auto* c = d.craftingQueueMap.Find(id)) p.crafting = *c;
    return p;
}
