#pragma once
#include <functional>
#include <memory>

#include "ui/dialogs/Dialog.h"

namespace Core::Model::WorldV2::Resource {
struct PropCfg;
}

// The prop purchase dialog's inputs: the prop, and what to run once the server accepted its
// purchase or its advert was watched.
class PropPurchaseContext : public DialogContext {
public:
    std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfg> Prop;
    std::function<void()> OnDone;
};
