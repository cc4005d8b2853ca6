/*
 * Builds a battle session in each of its situations over a scripted network, asks WhatToAnnounce
 * what discovery should tell, and compares the answer with a table. A case takes the session
 * through hosting or joining and, from step 2 on, one poll, so that the session has started before
 * the question is put. When something is told, its fields are checked against the position, port,
 * mode and version that went in.
 */
#include <gtest/gtest.h>

#include "battle/announce_state.h"
#include "core/state.h"
#include "doubles/scripted_net.h"
#include "vendrix_version.h"

namespace vx {
namespace {

TEST(AnnounceState, AWaitingHostAHostedBattleAndAWatchableGameAreToldAndNothingElse) {
    using G = discovery::GameState;
    struct Case {
        const char* name;
        int step;  // 0 idle, 1 hosting, 2 started as host, 3 started as joiner
        bool watchable, battleActive;
        std::optional<G> told;
    };
    const Case cases[] = {
        {"idle", 0, false, false, std::nullopt},
        {"hosting", 1, false, false, G::Waiting},
        {"hosting, watching allowed", 1, true, false, G::Waiting},
        {"hosted battle", 2, false, true, G::Playing},
        {"joined battle", 3, false, true, std::nullopt},
        {"joined battle, watching allowed", 3, true, true, std::nullopt},
        {"one player, watching allowed", 0, true, false, G::Watchable},
    };
    for (const Case& c : cases) {
        // The handshake completes at the first poll, as host or joiner.
        test::ScriptedNet net;
        net.answer.start = true;
        net.answer.isHost = c.step != 3;
        BattleSession session(&net);
        if (c.step == 1 || c.step == 2) {
            ASSERT_EQ(session.Host(21), "");
        }
        if (c.step == 3) session.Join("there", 21);
        // A step 1 host is left unpolled: the scripted answer already says start, and a poll would
        // turn the waiting host into a running battle.
        if (c.step >= 2) session.Poll();
        State st;
        st.game.Mode = 2;
        st.frame.BattleActive = c.battleActive;
        // "hosting, watching allowed" hands in a place too and still expects Waiting, so a hosted
        // game goes before a watchable one.
        const auto a = WhatToAnnounce(session, st,
                                      c.watchable ? std::optional(WatchablePlace{21, net.PortFor(21)}) : std::nullopt);
        ASSERT_EQ(a.has_value(), c.told.has_value()) << c.name;
        if (!a) continue;
        EXPECT_EQ(a->state, *c.told) << c.name;
        EXPECT_EQ(a->position, 21) << c.name;
        EXPECT_EQ(a->tcpPort, net.PortFor(21)) << c.name;
        EXPECT_EQ(a->mode, 2) << c.name;
        EXPECT_EQ(a->programVersion, VENDRIX_VERSION) << c.name;
        EXPECT_FALSE(a->computerName.empty()) << c.name;
    }
}

}  // namespace
}  // namespace vx
