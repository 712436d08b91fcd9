/*
 * Puts rank page requests on the shared RequestSender's queue.
 */
#include "game/ranks/ui/RankControlPanel.h"

#include "game/app/RequestSender.h"

void SendRankRequest(ws_proto::Req request) { RequestSender::Instance().Enqueue(std::move(request)); }
