// SPDX-License-Identifier: MIT
// The Monster story: on the way home from school the child meets a fruit
// monster guarding its eggs, and the two become friends.
#include "story/story_table.h"

namespace story {

const StoryText kMonsterStory{
    "{Name} Meets The {Friend} Monster",
    "{Name} Meets the {Friend} Monster",
    32,
    {2, 22, 0},
    {},
    {
        /*  2 */ " ",
        /*  3 */ "   One day, walking home from school, {Name} came across a nest of huge",
        /*  4 */ "{Color} eggs.  Bending close to look at them, {Name} did not see the",
        /*  5 */ "gigantic {Fruit} monster reaching down with its sharp claws.  Sensing danger,",
        /*  6 */ "{Name} spun away just before being grabbed.",
        /*  7 */ " ",
        /*  8 */ "   \"It's a {Fruit} monster!\" {Name} shouted.  \"You wouldn't want to eat me.",
        /*  9 */ "I would taste terrible, even worse than rotten {Candy} candy!\"",
        /* 10 */ kUnwritten,
        /* 11 */ "   \"I'm not going to eat you,\" {Friend}, the {Fruit} monster, replied.  \"I",
        /* 12 */ "just eat plants, but of course never {Fruit+s}.  I was only trying to stop you ",
        /* 13 */ "from hurting my eggs.\"",
        /* 14 */ " ",
        /* 15 */ "   \"Why would I hurt your eggs?\" {Name} asked.  \"I've always thought we",
        /* 16 */ "needed more {Color} {Fruit} monsters in this world.  It makes things so much",
        /* 17 */ "more interesting.\"",
        /* 18 */ " ",
        /* 19 */ "   \"I'm very happy to hear that,\" {Friend} said, with big {Shade} tears in",
        /* 20 */
        "its eyes.  \"You would be surprised how many humans are afraid of us {Fruit+s}.\"",
        /* 21 */ " ",
        /* 22 */ "   \"Well, I'm not afraid of you.  I would be happy to be your friend and",
        /* 23 */ "help take care of the eggs,\" {Name} replied, patting {Friend} the monster",
        /* 24 */ "gently on its big {Fruit} head.",
        /* 25 */ kUnwritten,
        /* 26 */ "   \"I will tell all my {Vegetable} friends about you, and I bet they will",
        /* 27 */ "want your help too,\" the monster said happily.",
        /* 28 */ " ",
        /* 29 */ "   \"Terrific,\" {Name} said with a sigh.",
        /* 30 */ " ",
        /* 31 */ "   \"I wonder how hard it is to take care of {Fruit} and {Vegetable} monster",
        /* 32 */ "eggs,\" {Name} thought silently, curious about what the future might hold.",
    },
};

}  // namespace story
