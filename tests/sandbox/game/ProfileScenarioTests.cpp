// The sandbox's profile rules: a rename's measure and words, a character's gender and unlocked
// head, what an accepted change pushes, and repeated or undecodable requests.
#include <gtest/gtest.h>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ProfileScenario.h"
#include "social/protocol/SocialProto.h"

namespace {

using sandbox::game::ProfileScenario;

// Builds one head entry. The tip stays empty unless given, and in these tests only the locked head
// has one.
response::ProfileInfo Head(const char* profile, const char* tip = "") {
    response::ProfileInfo p;
    p.set_profile(profile);
    p.set_tipkey(tip);
    return p;
}

// Gives each scenario the same starting profile. The refusal checks compare against these values,
// so changing the nickname or face here means changing the expectations too. Gender is not set and
// keeps the scenario's own initial value.
void Seed(ProfileScenario& s) {
    s.userId = "123";
    s.nickname = "Player 123";
    s.faceUrl = "head_1";
    s.mainHomeLv = 4;
    s.unlocked = {Head("head_1"), Head("head_2")};
    s.locked = {Head("head_3", "label_head_unlock_3")};
    // Written in mixed case on purpose: the rename test sends "my badWORD", which must match
    // regardless of case and inside a longer name.
    s.words = {"BadWord"};
}

std::string Name(const std::string& nickname) {
    request::UserReq req;
    req.set_nickname(nickname);
    return req.SerializeAsString();
}

std::string Character(int32_t gender, const std::string& face) {
    request::UserReq req;
    req.set_gender(gender);
    req.set_faceurl(face);
    return req.SerializeAsString();
}

// The detail an accepted change pushes, with its social record.
struct Pushed {
    // The detail carries the social record as serialized bytes, so Decode parses twice and keeps
    // both. The nickname and face appear in each and must agree.
    public_::UserDetailInfo detail;
    social_sdk_ws::UserInfo info;
};
// Uses the non-fatal checks because GoogleTest's ASSERT macros only work in functions returning
// void. After a failed parse it still returns, with whatever was read.
Pushed Decode(const ws_proto::GeneralMsgData& m) {
    Pushed p;
    EXPECT_EQ(m.event(), "game.user.info.change");
    EXPECT_EQ(m.errcode(), 1);
    response::UserInfoChangeResp resp;
    EXPECT_TRUE(resp.ParseFromString(m.data()));
    p.detail = resp.userinfo();
    EXPECT_TRUE(p.info.ParseFromString(p.detail.socialuserinfo()));
    return p;
}

TEST(ProfileScenarioTest, RenamesPassTheMeasureAndTheWords) {
    const std::string e6 = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // six of U+00E9: 12
    struct Case {
        std::string name;
        int32_t errCode;  // 1: accepted
    };
    // The rows mark out a measure of 4 to 12. "abcd" is 4 and passes, "abc" is 3 and fails, and
    // "thirteen13131" is 13 and fails. Each U+00E9 counts as two, so six make 12 and pass while
    // seven make 14 and fail. The byte 0xFF cannot occur in UTF-8, so the last name is refused as
    // a bad request, not for its measure.
    const Case cases[] = {{"abcd", 1},
                          {e6, 1},
                          {"abc", ProfileScenario::kErrNameMeasure},
                          {e6 + "\xC3\xA9", ProfileScenario::kErrNameMeasure},
                          {"thirteen13131", ProfileScenario::kErrNameMeasure},
                          {"my badWORD", ProfileScenario::kErrNameWord},
                          {"bad\xFF" "name", ProfileScenario::kErrBadRequest}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scenario for each row keeps an accepted name from becoming the starting state of
        // the next.
        ProfileScenario s;
        Seed(s);
        auto out = s.Handle("n_" + std::to_string(++n), "user.update.name", Name(c.name));
        ASSERT_EQ(out.size(), 1u);
        // A refusal answers under the request's own event and leaves the nickname alone. An
        // accepted rename comes back as the change event that Decode expects.
        if (c.errCode != 1) {
            EXPECT_EQ(out[0].event(), "user.update.name");
            EXPECT_EQ(out[0].errcode(), c.errCode);
            EXPECT_EQ(s.nickname, "Player 123");
            continue;
        }
        const Pushed p = Decode(out[0]);
        EXPECT_EQ(s.nickname, c.name);
        EXPECT_EQ(p.info.nickname(), c.name);
        EXPECT_EQ(p.info.userid(), "123");
        EXPECT_EQ(p.detail.nickname(), c.name);
        EXPECT_EQ(p.detail.mainhomelv(), 4);  // the rest of the detail as it stands
        EXPECT_EQ(p.info.faceurl(), "head_1");
    }
}

TEST(ProfileScenarioTest, HeadsMustBeUnlockedAndTheGenderKnown) {
    struct Case {
        const char* name;
        int32_t gender;
        const char* face;
        int32_t errCode;
    };
    // Each refused row breaks one rule only: the wrong heads come with a known gender, and gender
    // 2 comes with an unlocked head. "../head_2" shows that a head must equal an unlocked entry
    // exactly, not merely contain one.
    const Case cases[] = {{"unlocked", 0, "head_2", 1},
                          {"locked", 0, "head_3", ProfileScenario::kErrLockedHead},
                          {"unknown head", 1, "../head_2", ProfileScenario::kErrLockedHead},
                          {"no head", 1, "", ProfileScenario::kErrLockedHead},
                          {"unknown gender", 2, "head_2", ProfileScenario::kErrGender}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileScenario s;
        Seed(s);
        auto out = s.Handle("c_1", "user.update.character", Character(c.gender, c.face));
        ASSERT_EQ(out.size(), 1u);
        if (c.errCode != 1) {
            EXPECT_EQ(out[0].errcode(), c.errCode);
            EXPECT_EQ(s.faceUrl, "head_1");
            // The "locked" row asks for gender 0, which is valid by itself, yet the gender stays
            // 1. A refused request therefore changes neither of the two values.
            EXPECT_EQ(s.gender, 1);
            continue;
        }
        const Pushed p = Decode(out[0]);
        EXPECT_EQ(p.detail.gender(), c.gender);
        EXPECT_EQ(p.info.faceurl(), c.face);
        EXPECT_EQ(p.detail.faceurl(), c.face);
        EXPECT_EQ(p.info.nickname(), "Player 123");
    }
}

TEST(ProfileScenarioTest, ARepeatedOperationActsOnceAndOtherEventsAreNotItsOwn) {
    ProfileScenario s;
    Seed(s);
    EXPECT_EQ(s.Handle("r_1", "user.update.name", Name("abcd")).size(), 1u);
    // The second call reuses the id "r_1" with another name. It gets no answer, and the nickname
    // remains the one from the first call.
    EXPECT_TRUE(s.Handle("r_1", "user.update.name", Name("efgh")).empty());
    EXPECT_EQ(s.nickname, "abcd");
    // An event outside the profile rules gives an empty result, although the operation id is new
    // and the body is readable.
    EXPECT_TRUE(s.Handle("r_2", "mail.claim", Name("efgh")).empty());
    // 0x0A opens a length-prefixed field, and 0xFF starts a length that never ends, so parsing
    // fails and the request is answered with an error.
    auto broken = s.Handle("r_3", "user.update.character", "\x0a\xff");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].errcode(), ProfileScenario::kErrBadRequest);

    // The list push needs no request. It mirrors the seeded heads, two unlocked and one locked,
    // and the locked one keeps its tip key.
    response::UserProfileListResp list;
    ASSERT_TRUE(list.ParseFromString(s.ProfileListPush().data()));
    ASSERT_EQ(list.unlocklist_size(), 2);
    ASSERT_EQ(list.locklist_size(), 1);
    EXPECT_EQ(list.locklist(0).tipkey(), "label_head_unlock_3");
}

}  // namespace
