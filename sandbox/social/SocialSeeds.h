#pragma once
// The social sandbox's starting world for the main job and the view tests: a friend who answers
// chat, a clan with its owner, manager, members and applications, and a world channel. The
// seeded users who answer are connections of the service itself (no socket): each text the
// player sends them, one to one or in a group they are in, is answered at once with
// "Hi Player <id>! You said: <text>". The service also refuses "chat.send" one to one to a
// non-friend (kNotFriend) and into a muted clan (kGroupMuted), taking and echoing nothing.
// Thread-safe (under the service's lock).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sandbox {

class SocialServer;
class SocialFriends;
class SocialGroups;

class SocialSeeds {
public:
    static constexpr int32_t kNotFriend = 1009;
    static constexpr int32_t kGroupMuted = 601;

    static constexpr const char* kFriend = "2002";      // "Mira", the player's friend, answers
    static constexpr const char* kOwner = "2003";       // "Oren", owns the clan, answers in it
    static constexpr const char* kManager = "2004";     // "Lina", role 50
    static constexpr const char* kMember = "2005";      // "Tavi", role 99
    static constexpr const char* kApplicant = "2006";   // "Juno", has applied to the clan
    static constexpr const char* kStranger = "2007";    // "Rhea", nobody's friend
    static constexpr const char* kClan = "30001";
    static constexpr const char* kWorld = "40001";

    struct Options {
        // The player is a member (role 99) of the seeded clan.
        bool playerInClan = false;
    };

    SocialSeeds(SocialServer& service, SocialFriends& friends, SocialGroups& groups);
    ~SocialSeeds();
    SocialSeeds(const SocialSeeds&) = delete;
    SocialSeeds& operator=(const SocialSeeds&) = delete;

    // Seeds everything for `player` and installs the refusals. Once per service.
    void Seed(const std::string& player, const Options& options);
    // Another player of the same world after Seed: the friend, the clan (when asked) and the world
    // channel as the first had them; the seeded users answer this player too. Once per player.
    void AddPlayer(const std::string& player, const Options& options);
    // A group's mute switch as the refusal reads it (1: only managers may speak).
    void SetGroupMuted(const std::string& groupId, bool muted);
    // How many answers the seeded users sent.
    size_t AnswersSent() const;
    const std::string& Player() const { return player_; }

private:
    struct Answerer;
    static std::string PlayerNickname(const std::string& player);
    // Caller holds the service's lock.
    void SeedPlayer(const std::string& player, const Options& options);
    void OpenAnswerer(const std::string& user, const std::string& nickname);
    int32_t CheckSend(const std::string& user, int32_t sessionType, const std::string& recvId,
                      const std::string& groupId) const;

    SocialServer& service_;
    SocialFriends& friends_;
    SocialGroups& groups_;
    std::string player_;                 // the first
    std::set<std::string> players_;      // every seeded player
    std::vector<std::string> clan_, world_;  // the members of the clan and the world channel
    std::map<std::string, std::unique_ptr<Answerer>> answerers_;
};

}  // namespace sandbox
