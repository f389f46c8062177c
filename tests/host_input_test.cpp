// How the hosts turn input events into the input each step is handed: the
// key and button switches and the wheel's notches.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/host_input.h"

namespace {

// A script of one key's life: D down, U up, | a new batch (the next
// present), and after ? the input handed to a step there, as a hex word:
// 8000 for down, 0001 for went down since the step before.
struct SwitchCase {
    const char* name;
    const char* script;
};

void run_switch_script(const char* script) {
    HostInput host;
    Switch& s = host.keys[VK_F5];
    for (const char* c = script; *c; ++c) {
        switch (*c) {
        case 'D': switch_down(s); break;
        case 'U': switch_up(s); break;
        case '|': settle_all(host); break;
        case '?': {
            const auto want = static_cast<uint16_t>(std::stoul(std::string(c + 1, 4), nullptr, 16));
            const FrameInput in = take_frame_input(host);
            const int word = (in.key_down[VK_F5] ? 0x8000 : 0) | (in.key_pressed[VK_F5] ? 1 : 0);
            EXPECT_EQ(word, want) << "at offset " << (c - script) << " of " << script;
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

TEST(WheelNotches, FractionsAddUpAndOneEventIsOneStepAtMost) {
    const struct {
        const char* name;
        std::vector<std::pair<double, int>> events;  // notches (+ away from the user), the step it makes
    } cases[] = {
        {"a notch each way", {{1, 1}, {-1, -1}}},
        {"several notches in one event are one step", {{3, 1}, {0.25, 0}}},
        {"what a large event leaves over counts later", {{2.5, 1}, {0.5, 1}}},
        {"quarter notches make a step at the fourth", {{0.25, 0}, {0.25, 0}, {0.25, 0}, {0.25, 1}}},
        {"back and forth cancels", {{0.5, 0}, {-0.5, 0}, {0.5, 0}, {-0.75, 0}}},
        {"no movement is no step", {{0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WheelNotches wheel;
        for (const auto& [notches, step] : c.events) EXPECT_EQ(wheel_step(wheel, notches), step);
    }
}

}  // namespace
