#pragma once
// One line of a room activity's ranking, and the turning of the server's entries into lines.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace response {
class RankUserInfo;
}
namespace google::protobuf {
template <class T>
class RepeatedPtrField;
}

struct ActivityRankRecord {
    std::string UserId;
    std::string Nickname;
    int32_t Score = 0;
    int32_t ScoreItemKey = 0;
    int32_t Rank = 0;  // 0 or less: not ranked
    std::string FaceUrl;
    std::string ActId;
    std::string ClanInfo;  // the bytes of a GroupInfo, empty without a clan
    std::function<void(const ActivityRankRecord&)> OnClick;

    bool operator<(const ActivityRankRecord& o) const { return Rank < o.Rank; }
};

class GameplayKit {
public:
    static ActivityRankRecord FromInfo(const std::string& actId, const response::RankUserInfo& info, int32_t scoreItemKey);
    static std::vector<ActivityRankRecord> FromList(const std::string& actId,
                                                    const google::protobuf::RepeatedPtrField<response::RankUserInfo>& list,
                                                    int32_t scoreItemKey);
    // By rank, ties kept in order.
    static void Sort(std::vector<ActivityRankRecord>& records);
};
