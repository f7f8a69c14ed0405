// SPDX-License-Identifier: MIT
// The Park story: on a perfect day in the park an alien lands next to the
// child, shares a very strange lunch, and promises to come back tomorrow.
#include "story/story_table.h"

namespace story {

const StoryText kParkStory{
    "{Name}'s Day at the Park",
    "{Name}'s Day At The Park",
    38,
    {2, 22, 0},
    {21},
    {
        /*  2 */ " ",
        /*  3 */ "   On a warm, quiet day in the park, {Name} was playing under the {Color}",
        /*  4 */ "sun that blazed high in a cloudless sky. Everything was just about perfect.",
        /*  5 */ "Suddenly a shadow passed overhead. {Name} looked up and was surprised to",
        /*  6 */ "see a spaceship shaped like a giant {Shape}. It landed not ten feet from",
        /*  7 */ "{Name}, and out stepped {a Shade} colored alien.",
        /*  8 */ " ",
        /*  9 */ "   \"I'm a friend,\" the {Fruit}-looking creature said. \"My name is {Friend},",
        /* 10 */ "and I have come all this way to visit your world.\"",
        /* 11 */ " ",
        /* 12 */ "   \"The world is big enough for all of us,\" {Name} replied with a warm",
        /* 13 */ "smile. \"Make yourself at home.\"",
        /* 14 */ " ",
        /* 15 */ "   \"Thank you, my friend. Would you like to share my lunch with me?\" {Friend}",
        /* 16 */ "asked, pointing to a box just inside the ship.",
        /* 17 */ " ",
        /* 18 */ "   \"Yes, please! I would love to.\"",
        /* 19 */ " ",
        /* 20 */ "   {Friend} handed {Name} a slimy, squishy ball of {Color} food and waited",
        /* 21 */ "patiently for {Name} to bite into it.",
        /* 22 */ "   \"It tastes like a {Candy} {Vegetable},\" {Name} said after a quick bite.",
        /* 23 */ "\"It's not too bad, but I would much rather have a {Candy} {Fruit}.\"",
        /* 24 */ " ",
        /* 25 */ "   \"I'm not sure I have one of those,\" {Friend} answered, looking through",
        /* 26 */ "the box. \"But I will go back home and bring you some tomorrow.\"",
        /* 27 */ " ",
        /* 28 */ "   \"Great! Then I will bring some {Vegetable} juice for us to drink.\"",
        /* 29 */ " ",
        /* 30 */ "   \"Let's meet here at the same time tomorrow,\" the alien said as it walked",
        /* 31 */ "back into its ship. \"You will be here, won't you?\"",
        /* 32 */ " ",
        /* 33 */ "   \"I wouldn't miss it!\" {Name} replied with a friendly wave and stood",
        /* 34 */ "back as the {Shape} ship zoomed up into the sky.",
        /* 35 */ " ",
        /* 36 */ "   \"What a nice person {Friend} is,\" {Name} thought. \"But how am I going",
        /* 37 */ "to explain to my parents that I had a lunch date with {a Shade} colored",
        /* 38 */ "alien named {Friend} who travels in {a Shape} spaceship?\"",
    }};

}  // namespace story
