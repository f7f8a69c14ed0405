// SPDX-License-Identifier: MIT
// The Adventure story: the child wakes alone on a strange island after a storm,
// until a friend's voice shows it was only a dream at a sleep-over.
#include "story/story_table.h"

namespace story {

const StoryText kAdventureStory{
    "The Great Adventure",
    "The Great Adventure",
    41,
    {2, 22, 0},
    {21},
    {
        /*  2 */ " ",
        /*  3 */ "   The last thing {Name} could remember was being thrown over the side of",
        /*  4 */ "the boat into the {Color} ocean water as the storm tossed it about. Now,",
        /*  5 */ "however, {Name} could see the {Shade} sand of a nearby beach.",
        /*  6 */ " ",
        /*  7 */ "   \"How did I get here?\" {Name} asked, though there was nobody else",
        /*  8 */ "around to answer. \"I remember being thrown off the boat. I must have landed",
        /*  9 */ "on this {Shade} island.\"",
        /* 10 */ " ",
        /* 11 */ "   {Name} got up and walked toward some strange trees in the distance.",
        /* 12 */ "Once there, {Name} looked around but found no sign of anyone else.",
        /* 13 */ "{Name} was all alone.",
        /* 14 */ " ",
        /* 15 */ "   \"What am I going to do now?\" {Name} asked with a sigh. \"I'll just have",
        /* 16 */ "to explore a bit.\"",
        /* 17 */ " ",
        /* 18 */ "   The island turned out to be rather small, but it did have some tall {Fruit}",
        /* 19 */ "trees with nice, ripe {Fruit+s} on them. There were also some {Vegetable} plants",
        /* 20 */ "to eat, and a stream that looked clean enough to drink. {Name} was not too",
        /* 21 */ "sure about drinking the {Color} water, but there was no other choice.",
        /* 22 */ "   After filling up on {Candy} {Fruit+s} and {Color} water, {Name} set out",
        /* 23 */ "to explore some more. A few minutes later it was clear that no other person",
        /* 24 */ "was to be found.",
        /* 25 */ " ",
        /* 26 */ "   \"I don't want to be here all alone!\" {Name} shouted.",
        /* 27 */ " ",
        /* 28 */ "   \"Be quiet, {Name}!\" a voice called out of nowhere.",
        /* 29 */ " ",
        /* 30 */ "   \"Who's there?\" {Name} asked nervously. \"Where are you?\"",
        /* 31 */ " ",
        /* 32 */ "   \"Who do you think? It's me, {Friend}! This is the last time I'm going to",
        /* 33 */ "invite you to sleep over at my house if you keep having these noisy",
        /* 34 */ "nightmares!\"",
        /* 35 */ " ",
        /* 36 */ "   With sudden insight, {Name} realized it had all been a bad dream. There",
        /* 37 */ "was no island, no storm, no {Color} water and no {Shade} sand. In fact,",
        /* 38 */ "{Name} was lying comfortably on a soft mattress in a warm, cozy room.",
        /* 39 */ "{Friend} was peeking down from the bunk bed just above.",
        /* 40 */ " ",
        /* 41 */ "   {Name} fluffed up the pillow, smiled, and quietly went back to sleep.",
    }};

}  // namespace story
