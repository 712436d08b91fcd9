/*
 * Moves a rank request into the shared request sender's queue.
 */
#include "game/views/ranks/RankControlPanel.h"

#include "game/classes3/services/RequestSender.h"

void SendRankRequest(ws_proto::Req request) { RequestSender::Instance().Enqueue(std::move(request)); }
