// How the hosts turn input events into what the program polls: the key and
// button switches (both hosts) and the browser's wheel notches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/input_switch.h"
#include "web/wheel_notches.h"

namespace {

// A script of one switch's life: D down, U up, | a new batch (the next
// present), and a hex word after ? for what a query must return there.
struct SwitchCase {
    const char* name;
    const char* script;
};

void run_switch_script(const char* script) {
    Switch s;
    for (const char* c = script; *c; ++c) {
        switch (*c) {
        case 'D': switch_down(s); break;
        case 'U': switch_up(s); break;
        case '|': settle(s); break;
        case '?': {
            const auto want = static_cast<uint16_t>(std::stoul(std::string(c + 1, 4), nullptr, 16));
            EXPECT_EQ(switch_query(s), want) << "at offset " << (c - script) << " of " << script;
            c += 4;
            break;
        }
        default: break;
        }
    }
}

TEST(InputSwitch, KeyWordsFollowTheBatches) {
    const SwitchCase cases[] = {
        {"held across batches", "D|?8001?8000|?8000U?0000"},
        // A tap inside one batch is down until the next one begins.
        {"tap within a batch", "DU?8001?8000|?0000"},
        {"tap seen only after it ended", "DU|?0001?0000"},
        {"press, release and press again in one batch stays down", "DUD|?8001"},
        {"release in a later batch is at once", "D|U?0001"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        run_switch_script(c.script);
    }
}

TEST(WheelNotches, SmallPiecesAddUpAndOneEventIsOneStepAtMost) {
    struct Event {
        double delta_y;
        int mode;
        int steps;
    };
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"a notch towards the user scrolls down", {{100, 0, -1}}},
        {"a notch away from the user scrolls up", {{-100, 0, 1}}},
        {"several notches in one event are one step", {{240, 0, -1}, {10, 0, 0}}},
        {"touchpad pieces make a step once they reach a notch", {{20, 0, 0}, {20, 0, 0}, {20, 0, -1}, {20, 0, 0}}},
        {"back and forth cancels", {{30, 0, 0}, {-30, 0, 0}, {30, 0, 0}}},
        {"line and page events are a notch each", {{3, 1, -1}, {-1, 2, 1}}},
        {"sideways only is no step", {{0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WheelNotches wheel;
        for (const Event& e : c.events) EXPECT_EQ(wheel_steps(wheel, e.delta_y, e.mode), e.steps);
    }
}

}  // namespace
