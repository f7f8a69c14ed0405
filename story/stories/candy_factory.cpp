// SPDX-License-Identifier: MIT
// The Candy factory story: a field trip where the child and a friend eat far
// too many sweets, and learn that a few once in a while are just fine.
#include "story/story_table.h"

namespace story {

const StoryText kCandyFactoryStory{
    "{Name} And The {CandyTitle} Candy Factory",
    "{Name} And The {CandyTitle} Candy Factory",
    52,
    {2, 23, 42},
    {22, 41},
    {
        /*  2 */ " ",
        /*  3 */ "   \"Hooray!\" {Name} shouted, running for the bus. \"A field trip to the",
        /*  4 */ "{Candy} candy factory!\"",
        /*  5 */ " ",
        /*  6 */ "   \"I'm going to sample every {Candy} thing they make!\" {Friend} declared.",
        /*  7 */ " ",
        /*  8 */ "  \"Me too! And I'm going to bring a whole ton of {Candy} {Shape+s} home",
        /*  9 */ "for later,\" {Name} replied, taking a seat right behind the bus driver. \"I",
        /* 10 */ "want to sit up front so I can be the first one off the bus!\"",
        /* 11 */ " ",
        /* 12 */ "   The trip to the {Candy} candy factory was short, and within half an hour",
        /* 13 */ "{Name} and {Friend} found themselves in the large building. They looked",
        /* 14 */ "with awe at the huge {Color} machines that made the tasty {Candy} treats.",
        /* 15 */ "Excited, {Name} and {Friend} quickly stuffed their mouths full of freshly",
        /* 16 */ "made, sticky {Candy} {Shape+s}.",
        /* 17 */ " ",
        /* 18 */ "   \"Careful now,\" the factory foreman warned with a chuckle. \"You're going to",
        /* 19 */ "make yourselves sick eating all of that!\"",
        /* 20 */ " ",
        /* 21 */ "   \"I never get sick from {Candy} candy, no matter how much I eat!\"",
        /* 22 */ "{Name} declared.",
        /* 23 */ "   \"Me neither,\" {Friend} agreed. \"Say, is there any {Shade} {Candy} candy",
        /* 24 */ "around here?\"",
        /* 25 */ " ",
        /* 26 */
        "   \"Right over there,\" the foreman replied, pointing to another {Color} machine.",
        /* 27 */ "\"Help yourselves!\"",
        /* 28 */ " ",
        /* 29 */ "   {Name} and {Friend} hurried over to the large {Color} machine and each",
        /* 30 */ "grabbed a fistful of {Shade} {Candy} candy. Greedily they stuffed it into",
        /* 31 */ "their mouths and barely chewed before swallowing. Suddenly {Name}'s",
        /* 32 */ "stomach made a strange grumbling sound.",
        /* 33 */ " ",
        /* 34 */ "   \"I don't feel very good,\" {Name} said to {Friend}.",
        /* 35 */ " ",
        /* 36 */ "   \"Neither do I,\" {Friend} answered. \"I think we may have eaten a little",
        /* 37 */ "too much.\"",
        /* 38 */ " ",
        /* 39 */ "   \"You're right. We should stick to {Fruit+s} and {Vegetable+s} from now on.\"",
        /* 40 */ "{Name} said, setting aside the rest of the {Shade} {Candy} {Shape+s}.",
        /* 41 */ "\"I'm never going to eat another one of these!\"",
        /* 42 */ "   \"Now, I wouldn't go that far,\" the foreman said, suddenly appearing behind",
        /* 43 */ "{Name} and {Friend}. \"A few {Shade} {Candy} {Shape+s} once in a while",
        /* 44 */ "are just fine. You only got a bit carried away.\"",
        /* 45 */ " ",
        /* 46 */ "   {Name} took the {Shade} {Candy} {Shape+s} and put them in a handy",
        /* 47 */ "pocket.",
        /* 48 */ " ",
        /* 49 */ "   \"That sounds fair. I'll take these home for later and share",
        /* 50 */ "them with the rest of my family,\" {Name} said.",
        /* 51 */ " ",
        /* 52 */ "   And later that day, {Name} did just that.",
    }};

}  // namespace story
