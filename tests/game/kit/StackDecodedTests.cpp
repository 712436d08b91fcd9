// A message decoded on its own block: rows that fit it and rows far past it read back whole, bytes
// that do not decode are refused, and a second decode replaces the first.
#include <gtest/gtest.h>

#include <string>

#include "game/kit/StackDecoded.h"
#include "proto/game/response.pb.h"

namespace {

// Row i gets rank i + 1, score 1000 - i, a nickname of one repeated letter and a single reward
// with id i, so a misplaced row can be told apart. Row 199, for example, has rank 200, score 801,
// the letter 'r' and reward 199.
response::ActivityRankResp Ranking(int rows, size_t nameLength) {
    response::ActivityRankResp resp;
    resp.set_actid("bell4");
    for (int i = 0; i < rows; ++i) {
        auto* row = resp.add_rankinfo();
        row->set_rank(i + 1);
        row->set_score(1000 - i);
        row->set_nickname(std::string(nameLength, static_cast<char>('a' + i % 26)));
        row->add_rewards()->set_id(i);
    }
    resp.mutable_self()->set_rank(7);
    return resp;
}

}  // namespace

// The block here is 1024 bytes. The largest case has 200 nicknames of 40 letters, 8000 bytes in
// names alone, so it cannot fit and the decoded message has to reach beyond the block.
TEST(StackDecodedTest, RowsWithinAndBeyondTheBlockReadBackWhole) {
    struct Case {
        const char* name;
        int rows;
        size_t nameLength;
    };
    const Case cases[] = {
        {"none", 0, 0},
        {"a few short rows", 3, 4},
        {"rows far past the block", 200, 40},
    };
    for (const Case& c : cases) {
        const response::ActivityRankResp sent = Ranking(c.rows, c.nameLength);
        StackDecoded<response::ActivityRankResp, 1024> decoded;
        ASSERT_TRUE(decoded.Parse(sent.SerializeAsString())) << c.name;
        // Encoding the decoded message again compares all its fields at once. The checks below
        // then read single fields through both access operators.
        EXPECT_EQ(decoded->SerializeAsString(), sent.SerializeAsString()) << c.name;
        ASSERT_EQ(decoded->rankinfo_size(), c.rows) << c.name;
        // Without rows there is no last one, and the index would be -1.
        if (c.rows > 0) {
            EXPECT_EQ(decoded->rankinfo(c.rows - 1).nickname(), sent.rankinfo(c.rows - 1).nickname()) << c.name;
            EXPECT_EQ((*decoded).rankinfo(c.rows - 1).rewards(0).id(), c.rows - 1) << c.name;
        }
        // This field is set even when there are no rows, so the "none" case also has content to
        // read back.
        EXPECT_EQ(decoded->self().rank(), 7) << c.name;
    }
}

TEST(StackDecodedTest, UndecodableBytesAreRefusedAndADecodeReplacesTheLast) {
    StackDecoded<response::ActivityRankResp> decoded;
    ASSERT_TRUE(decoded.Parse(Ranking(5, 8).SerializeAsString()));
    ASSERT_TRUE(decoded.Parse(Ranking(2, 8).SerializeAsString()));
    EXPECT_EQ(decoded->rankinfo_size(), 2) << "nothing of the first decode is left";
    EXPECT_FALSE(decoded.Parse(std::string("\x0a\xff", 2)));
    // No bytes at all is a valid protobuf message with every field at its default, so this
    // succeeds with zero rows. It also shows that the object can decode again after a refusal.
    EXPECT_TRUE(decoded.Parse({}));
    EXPECT_EQ(decoded->rankinfo_size(), 0);
}
