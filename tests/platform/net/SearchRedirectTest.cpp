// What the client keeps of a search a fleet sent on: it follows one redirect, and
// where a second comes, a create-or-join makes its room there (with the policy
// it asked for) while a random join has nothing to fall back on.
#include <gtest/gtest.h>

#include "platform/net/SearchRedirect.h"
#include "protocol/ClientMessageCodec.h"

namespace kf::net {
namespace {

TEST(SearchRedirect, FollowsOneRedirectAndThenFallsBackToMakingTheRoomWhereItIs) {
    SearchRedirect redirect;
    EXPECT_FALSE(redirect.follow({"10.0.0.2", 29070})) << "no search, nothing to follow";

    const proto::CreationPolicy policy = proto::CreationPolicy::only({{"Archer", 3}});
    redirect.searched(proto::encode(proto::CreateRoom{proto::kMaxSeats, true, policy}));
    ASSERT_TRUE(redirect.follow({"10.0.0.2", 29070}));
    EXPECT_EQ(redirect.step(), SearchRedirect::Step::Leaving);
    EXPECT_EQ(redirect.target(), (proto::Redirect{"10.0.0.2", 29070}));
    redirect.advance(SearchRedirect::Step::Arriving);
    redirect.arrived();
    EXPECT_FALSE(redirect.step());
    EXPECT_FALSE(redirect.follow({"10.0.0.3", 29070}));

    const auto here = redirect.askedHere();
    ASSERT_TRUE(here);
    const auto decoded = proto::decodeClientMessage(*here, proto::Channel::Reliable);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& create = std::get<proto::CreateRoom>(*decoded.message);
    EXPECT_FALSE(create.joinOpenRoom);
    EXPECT_EQ(create.maxPlayers, proto::kMaxSeats);
    EXPECT_EQ(proto::encode(create), proto::encode(proto::CreateRoom{proto::kMaxSeats, false, policy}));

    // A new search starts with its hop to spare.
    redirect.searched(proto::encode(proto::JoinRandomRoom{}));
    EXPECT_TRUE(redirect.follow({"10.0.0.3", 29070}));
    redirect.arrived();
    EXPECT_FALSE(redirect.follow({"10.0.0.4", 29070}));
    EXPECT_FALSE(redirect.askedHere());
}

}  // namespace
}  // namespace kf::net
