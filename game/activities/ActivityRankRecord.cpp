/*
 * Copies the server's ranking entries into records and sorts them by rank. The activity id and the
 * score item come from the caller and are the same for a whole list, and OnClick is left empty.
 * FromList keeps the order of the entries, so Sort is a separate step.
 */
#include "game/activities/ActivityRankRecord.h"

#include <algorithm>

#include "proto/game/response.pb.h"

ActivityRankRecord GameplayKit::FromInfo(const std::string& actId, const response::RankUserInfo& info, int32_t scoreItemKey) {
    ActivityRankRecord r;
    r.UserId = info.userid();
    r.Nickname = info.nickname();
    r.Score = info.score();
    r.ScoreItemKey = scoreItemKey;
    r.Rank = info.rank();
    r.FaceUrl = info.faceurl();
    r.ActId = actId;
    r.ClanInfo = info.socialgroupinfo();
    return r;
}

std::vector<ActivityRankRecord> GameplayKit::FromList(const std::string& actId,
                                                      const google::protobuf::RepeatedPtrField<response::RankUserInfo>& list,
                                                      int32_t scoreItemKey) {
    std::vector<ActivityRankRecord> out;
    out.reserve(static_cast<size_t>(list.size()));
    for (const auto& info : list) out.push_back(FromInfo(actId, info, scoreItemKey));
    return out;
}

// Ranks compare as plain numbers: 2, 0, 1 becomes 0, 1, 2, with the unranked 0 in front.
void GameplayKit::Sort(std::vector<ActivityRankRecord>& records) { std::stable_sort(records.begin(), records.end()); }
