/*
 * Tests of the service container and of the contexts built on it. A container keeps objects and
 * factories under names, where a type stands for its name, and disposes the objects it holds. A
 * context adds named values and a parent to ask when it has no answer itself, and static slots
 * hold the application, player and keyed contexts. The small types below exist to be registered,
 * and gDisposed counts their disposals, so a test can tell who disposed what and how often.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/RuntimeInit.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "foundation/contexts/Context.h"

using namespace Com::Vantor::Contexts;

namespace {

// Shared by all tests here, so each test that reads it sets it to zero first.
int gDisposed = 0;

struct Friend : IDisposable {
    int id = 0;
    bool disposed = false;
    void Dispose() override {
        disposed = true;
        ++gDisposed;
    }
};
struct User : IDisposable {
    void Dispose() override { ++gDisposed; }
};
// Not disposable and unrelated to Friend, so it serves as the wrong type in the cast checks.
struct Plain {
    int v = 1;
};
template <class T>
struct Box {
    T value{};
};

namespace one {
// Two types that differ in their namespace alone, to make the simple names clash.
struct Mailer {};
}  // namespace one
namespace two {
struct Mailer {};
}  // namespace two

// The virtual destructor makes the type polymorphic, which a checked cast from Animal down to Dog
// requires.
struct Animal {
    virtual ~Animal() = default;
};
struct Dog : Animal {};

TEST(ServiceContainerTest, TargetsFactoriesAndTheSharedKeySpace) {
    ServiceContainer c;
    auto f = std::make_shared<Friend>();
    c.Register<Friend>(f);
    // Registered by type and found by the text "Friend": both ways lead to one entry.
    EXPECT_EQ(c.Resolve<Friend>("Friend"), f);
    EXPECT_EQ(c.Resolve<Friend>(), f);
    EXPECT_EQ(c.Resolve("Friend").Address(), f.get());

    int made = 0;
    c.RegisterFactory<Plain>([&] {
        ++made;
        return std::make_shared<Plain>();
    });
    // A factory runs on each request, so two requests give two objects and made reaches 2.
    auto p1 = c.Resolve<Plain>(), p2 = c.Resolve<Plain>();
    EXPECT_NE(p1, p2);
    EXPECT_EQ(made, 2);

    // Any register form on a taken name fails and leaves the entry.
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"target by type", [&] { c.Register<Friend>(std::make_shared<Friend>()); }},
        {"target by name", [&] { c.Register("Friend", ServiceObject(std::make_shared<Plain>())); }},
        {"factory by name", [&] { c.RegisterFactory<Friend>("Plain", [] { return std::make_shared<Friend>(); }); }},
    };
    for (auto& k : cases) {
        try {
            k.call();
            // Reached only when the call did not throw, which is the failure here.
            ADD_FAILURE() << k.what;
        } catch (const engine::ArgumentException& e) {
            // The message names the key that was taken. Both names are accepted because the cases
            // clash on different ones.
            EXPECT_TRUE(std::string(e.what()) == "Duplicate key Friend" || std::string(e.what()) == "Duplicate key Plain")
                << e.what();
        }
    }
    EXPECT_EQ(c.Resolve<Friend>(), f);

    // Reading as another type is a cast error; a base type of the object is fine.
    EXPECT_THROW(c.Resolve<Plain>("Friend"), engine::InvalidCastException);
    EXPECT_EQ(c.Resolve<IDisposable>("Friend").get(), static_cast<IDisposable*>(f.get()));
    // The entry is named after the type given, Animal, although the object is a Dog. It can be
    // read as a Dog under that name, but asking for Dog by type looks for "Dog".
    c.Register<Animal>(std::make_shared<Dog>());
    EXPECT_NE(c.Resolve<Dog>("Animal"), nullptr);
    EXPECT_EQ(c.Resolve<Dog>(), nullptr);  // "Dog" is not registered

    // An absent target is stored and resolves as nothing.
    c.Register<User>(std::shared_ptr<User>());
    // The name counts as taken although there is no object behind it.
    EXPECT_TRUE(c.Contains("User"));
    EXPECT_EQ(c.Resolve<User>(), nullptr);
}

TEST(ServiceContainerTest, ServiceNamesSimpleForOrdinaryTypesUniqueForTemplates) {
    ServiceContainer c;
    EXPECT_EQ(c.GetServiceName(typeid(Friend)), "Friend");
    EXPECT_NE(c.GetServiceName(typeid(Box<int>)), c.GetServiceName(typeid(Box<float>)));
    EXPECT_EQ(c.GetServiceName(typeid(Box<int>)), c.GetServiceName(typeid(Box<int>)));
    // Two ordinary types with one simple name do not collide: the first keeps the simple name.
    c.Register<one::Mailer>(std::make_shared<one::Mailer>());
    // Succeeds without a duplicate key error because the second type is given a different name.
    c.Register<two::Mailer>(std::make_shared<two::Mailer>());
    EXPECT_EQ(c.GetServiceName(typeid(one::Mailer)), "Mailer");
    EXPECT_NE(c.Resolve<one::Mailer>(), nullptr);
    EXPECT_NE(c.Resolve<two::Mailer>(), nullptr);
    EXPECT_NE(c.Resolve<one::Mailer>("Mailer"), nullptr);
}

TEST(ServiceContainerTest, UnregisterDisposesOnlyWhatItRemoves) {
    gDisposed = 0;
    ServiceContainer c;
    auto f = std::make_shared<Friend>();
    c.Register<Friend>(f);
    // Another object of the type: nothing is removed or disposed.
    auto stranger = std::make_shared<Friend>();
    // The type matches but the object does not, and the object decides.
    c.Unregister<Friend>(stranger);
    EXPECT_EQ(c.Resolve<Friend>(), f);
    EXPECT_EQ(gDisposed, 0);
    c.Unregister<Friend>(f);
    EXPECT_EQ(c.Resolve<Friend>(), nullptr);
    EXPECT_TRUE(f->disposed);
    EXPECT_EQ(gDisposed, 1);

    c.Unregister("Missing");  // nothing, no error
    // The name is free again after the removal above, so it can be taken by a factory.
    c.RegisterFactory<Friend>([] { return std::make_shared<Friend>(); });
    c.Unregister<Friend>();
    EXPECT_EQ(gDisposed, 1);  // factory results are not the container's

    c.Register<Friend>(std::make_shared<Friend>());
    c.Register<User>(std::make_shared<User>());
    c.Dispose();
    // One from before plus the Friend and the User held at the time of disposal.
    EXPECT_EQ(gDisposed, 3);
    EXPECT_EQ(c.Resolve<Friend>(), nullptr);
    c.Register<Friend>(std::make_shared<Friend>());  // accepted again
    EXPECT_NE(c.Resolve<Friend>(), nullptr);
    // The Friend registered after the first disposal is not disposed by this call, so the count
    // stays at 3.
    c.Dispose();  // second disposal does nothing
    EXPECT_EQ(gDisposed, 3);
}

TEST(ContextTest, LookUpsFollowTheChain) {
    auto app = std::make_shared<ApplicationContext>();
    auto child = std::make_shared<Context>(nullptr, app);
    auto shared = std::make_shared<Friend>();
    app->GetContainer().Register<Friend>(shared);
    EXPECT_EQ(child->GetService<Friend>(), shared);
    // A factory that gives nothing lets the look-up continue in the parent.
    child->GetContainer().RegisterFactory<Friend>([] { return std::shared_ptr<Friend>(); });
    EXPECT_EQ(child->GetService<Friend>(), shared);
    // A mismatch fails at the first context holding the name.
    child->GetContainer().Register("User", ServiceObject(std::make_shared<Plain>()));
    // The parent has a proper User, but the child's entry of the wrong type must raise an error
    // instead of being skipped.
    app->GetContainer().Register<User>(std::make_shared<User>());
    EXPECT_THROW(child->GetService<User>(), engine::InvalidCastException);

    app->Set("lang", std::string("en"));
    child->Set("level", 3);
    EXPECT_EQ(child->Get<std::string>("lang"), "en");
    // The false keeps the search to this context; without it the parent is asked as well.
    EXPECT_FALSE(child->Get("lang", false).has_value());
    EXPECT_TRUE(child->Contains("lang"));
    EXPECT_FALSE(child->Contains("lang", false));
    // A missing value reads as the type's default, whereas a value of another type throws, as the
    // next line shows.
    EXPECT_EQ(child->Get<int>("missing"), 0);
    EXPECT_THROW(child->Get<std::string>("level"), engine::InvalidCastException);
    // Removal does not climb the chain: it reports nothing and leaves the parent's value in place.
    EXPECT_FALSE(child->Remove("lang").has_value());  // the parent's stays
    EXPECT_TRUE(app->Contains("lang"));
    EXPECT_EQ(child->Remove<int>("level"), 3);
    EXPECT_FALSE(child->Contains("level"));
}

TEST(ContextTest, DisposalOfOwnAndBorrowedContainers) {
    gDisposed = 0;
    auto borrowed = std::make_shared<ServiceContainer>();
    borrowed->Register<Friend>(std::make_shared<Friend>());
    {
        // The context leaves scope inside the braces, so the checks after them cover its
        // destruction as well as the Dispose call.
        Context withBorrowed(borrowed);
        withBorrowed.Dispose();
    }
    EXPECT_EQ(gDisposed, 0);
    EXPECT_NE(borrowed->Resolve<Friend>(), nullptr);

    Context own;
    own.GetContainer().Register<Friend>(std::make_shared<Friend>());
    own.Dispose();
    EXPECT_EQ(gDisposed, 1);
    // Asking a disposed context is allowed and finds nothing.
    EXPECT_EQ(own.GetService<Friend>(), nullptr);
    own.Dispose();
    EXPECT_EQ(gDisposed, 1);
}

TEST(ContextTest, SlotsTheResetBeforeTheFirstSceneAndAReplacedPlayerContext) {
    gDisposed = 0;
    auto saved = engine::Time::ClockPtr();
    {
        engine::Player player(std::make_shared<engine::ManualClock>());
        engine::SceneManager::RegisterScene("ContextsFirst", [](engine::Scene&) {});
        // Makes the next scene load count as the first one again, whatever was loaded before in
        // this process.
        engine::RuntimeInit::Rearm();
        // Emptied so that a context found after the load must have been made by it.
        Context::SetApplicationContext(nullptr);
        engine::SceneManager::LoadScene("ContextsFirst");
        auto app = Context::GetApplicationCtx();
        ASSERT_NE(app, nullptr);
        EXPECT_NE(dynamic_cast<ApplicationContext*>(app.get()), nullptr);
        engine::SceneManager::LoadScene("ContextsFirst");  // only the first load resets
        EXPECT_EQ(Context::GetApplicationCtx(), app);

        // The player module's set-up: own container, parent = application context.
        auto player1 = std::make_shared<PlayerContext>();
        Context::SetPlayerContext(player1);
        player1->GetContainer().Register<User>(std::make_shared<User>());
        player1->GetContainer().Register<Friend>(std::make_shared<Friend>());
        EXPECT_NE(Context::Services<Friend>(), nullptr);
        // Services and GamePlayServices look in different contexts: what the player context holds
        // is not seen by the second.
        EXPECT_EQ(Context::GamePlayServices<Friend>(), nullptr);
        EXPECT_EQ(player1->Parent(), app);

        // A second start replaces the player context; whoever replaces it disposes the old one's
        // services by disposing the old context.
        auto player2 = std::make_shared<PlayerContext>();
        Context::SetPlayerContext(player2);
        // Replacing the context in the slot disposes nothing; the two services go when the old
        // context itself is disposed.
        EXPECT_EQ(gDisposed, 0);
        player1->Dispose();
        EXPECT_EQ(gDisposed, 2);
        EXPECT_EQ(Context::Services<Friend>(), nullptr);

        // Keyed contexts are disposed by the reset; the player context keeps its old parent.
        auto keyed = std::make_shared<Context>();
        keyed->GetContainer().Register<Friend>(std::make_shared<Friend>());
        Context::AddContext("battle", keyed);
        EXPECT_THROW(Context::AddContext("battle", keyed), engine::ArgumentException);
        EXPECT_EQ(Context::GetContext("battle"), keyed);
        // Runs the reset directly, without a scene load. The keyed context's Friend brings the
        // count from 2 to 3.
        Context::OnInitialize();
        EXPECT_EQ(gDisposed, 3);
        EXPECT_EQ(Context::GetContext("battle"), nullptr);
        EXPECT_NE(Context::GetApplicationCtx(), app);
        // The test's own shared pointer keeps the old context alive, so it can still be asked
        // after the reset.
        EXPECT_TRUE(app->Disposed());
        EXPECT_EQ(player2->Parent(), app);
        // The slot is static and would otherwise keep player2 beyond this test.
        Context::SetPlayerContext(nullptr);
    }
    // Comes after the block, so the Player is already gone when the earlier clock returns.
    engine::Time::SetClock(saved);
}

}  // namespace
