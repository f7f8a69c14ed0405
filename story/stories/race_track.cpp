// SPDX-License-Identifier: MIT
// The Race track story: the child finds out why a race car's engine will not
// run, and is rewarded with a drive that takes the lead.
#include "story/story_table.h"

namespace story {

const StoryText kRaceTrackStory{
    "A Day At The Race Track",
    "A Day At The Race Track",
    39,
    {2, 21, 0},
    {20},
    {
        /*  2 */ " ",
        /*  3 */ "   One day {Name} was at the motor track, watching race cars shoot past.",
        /*  4 */ " ",
        /*  5 */ "   \"I wish I had a car to drive,\" {Name} said sadly. \"What a crummy day.\"",
        /*  6 */ " ",
        /*  7 */ "   In the pit area, {Name} saw some people standing over the open hood",
        /*  8 */ "of {a Color} car. {Name} walked over to find out what they were all so",
        /*  9 */ "interested in.",
        /* 10 */ " ",
        /* 11 */ "   \"I don't understand it, {Friend},\" one of the men said. \"I can't tell why",
        /* 12 */ "the engine won't run.\"",
        /* 13 */ " ",
        /* 14 */ "   \"Something must be wrong,\" {Friend} said. \"It was working just fine a",
        /* 15 */ "few minutes ago.\"",
        /* 16 */ " ",
        /* 17 */ "   \"Maybe I can help. May I take a look?\" {Name} asked.",
        /* 18 */ " ",
        /* 19 */ "   Staring into the engine, {Name} noticed a strange little {Shade},",
        /* 20 */ "{Shape}-shaped thing tucked away deep inside.",
        /* 21 */ "   \"Here's the problem. There's a {Fruit} stuck in there!\" {Name} said,",
        /* 22 */ "pulling the {Shade} {Fruit} out and holding it up for everyone to see.",
        /* 23 */ " ",
        /* 24 */ "   \"How did a {Shade} {Fruit} get in there?\" {Friend} asked. \"I'd understand",
        /* 25 */ "{a Color} {Vegetable}, but not this.\"",
        /* 26 */ " ",
        /* 27 */ "   \"Who knows how it got in?\" {Name} replied. \"But the car should work",
        /* 28 */ "okay now.\"",
        /* 29 */ " ",
        /* 30 */ "   \"If it works, you can take it for a spin around the track!\"",
        /* 31 */ " ",
        /* 32 */ "  Everyone gathered around. {Friend} started the engine, and they all shouted",
        /* 33 */ "with joy as it roared to life. {Friend} got out and waved {Name} into the",
        /* 34 */ "driver's seat.",
        /* 35 */ " ",
        /* 36 */ "   The crowd cheered as {Name} drove onto the track and joined the other",
        /* 37 */ "cars racing along.",
        /* 38 */ " ",
        /* 39 */ "   \"What a great day!\" {Name} yelled as the {Color} car took the lead.",
    }};

}  // namespace story
