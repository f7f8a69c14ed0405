// SPDX-License-Identifier: MIT
#include "console/mouse.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/scripted_backend.h"

namespace console {
namespace {

MouseEvent press(int row, int column) { return {MouseEvent::Kind::kPress, row, column}; }
MouseEvent release(int row, int column) { return {MouseEvent::Kind::kRelease, row, column}; }

TEST(ClickPlaces, APressAndReleaseOnOnePlaceGiveItsKeyOnce) {
  ClickPlaces places;
  places.add({5, 10, 6, "1"});
  places.add({6, 10, 6, "2"});
  places.add({6, 12, 2, "x"});  // drawn over the second: it wins there
  struct Case {
    const char* what;
    MouseEvent down;
    MouseEvent up;
    std::optional<KeyCode> key;
  };
  const Case cases[] = {
      {"on the first", press(5, 10), release(5, 15), "1"},
      {"on the second", press(6, 15), release(6, 15), "2"},
      {"on the one drawn over it", press(6, 12), release(6, 13), "x"},
      {"dragged off", press(5, 10), release(6, 10), std::nullopt},
      {"beside it", press(5, 16), release(5, 16), std::nullopt},
      {"dragged on", press(5, 9), release(5, 10), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(places.keyFor(c.down), std::nullopt) << c.what;
    EXPECT_EQ(places.keyFor(c.up), c.key) << c.what;
    EXPECT_EQ(places.keyFor(c.up), std::nullopt) << c.what << ": a second release gives nothing";
  }
}

TEST(ClickPlaces, TheWheelGivesItsKeysAndClearingForgetsEverything) {
  ClickPlaces places;
  const MouseEvent up{MouseEvent::Kind::kWheelUp, 1, 1};
  const MouseEvent down{MouseEvent::Kind::kWheelDown, 1, 1};
  EXPECT_EQ(places.keyFor(up), std::nullopt);
  places.setWheel(extendedKey(scan::kPgUp), extendedKey(scan::kPgDn));
  places.add({1, 1, 80, " "});
  EXPECT_EQ(places.keyFor(up), extendedKey(scan::kPgUp));
  EXPECT_EQ(places.keyFor(down), extendedKey(scan::kPgDn));
  places.keyFor(press(1, 1));
  places.clear();
  EXPECT_EQ(places.keyFor(release(1, 1)), std::nullopt);
  EXPECT_EQ(places.keyFor(down), std::nullopt);
}

TEST(ConsoleMouse, AClickIsTheKeyOfItsPlaceAndOtherMouseEventsAreNeverKeys) {
  ScriptedBackend backend;
  backend.addInput({press(3, 3), release(3, 3), press(9, 9), release(9, 9), "a", press(9, 9),
                    release(9, 9), MouseEvent{MouseEvent::Kind::kWheelUp, 3, 3}, "b", press(3, 3),
                    release(3, 3)});
  Console console(backend);
  console.addClickPlace(3, 1, 10, extendedKey(scan::kF1));
  EXPECT_EQ(console.waitKey(), extendedKey(scan::kF1));
  EXPECT_EQ(console.waitKey(), "a") << "a click on nothing gives nothing";
  EXPECT_EQ(console.pollKey(), "b") << "nor does a wheel with no keys";
  console.clearScreen();
  EXPECT_EQ(console.pollKey(), "") << "the places went with the screen";
  EXPECT_THROW(console.waitKey(), InputClosed);
}

}  // namespace
}  // namespace console
