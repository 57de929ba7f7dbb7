#pragma once
// Everything the game may use of the machine, in one bundle handed to the game object.
#include <ostream>
#include "platform/clip.hpp"
#include "platform/clip_library.hpp"
#include "platform/services.hpp"
#include "platform/sound.hpp"
#include "platform/stage.hpp"
#include "platform/store.hpp"
#include "platform/time.hpp"

namespace plat {

struct Platform {
  Stage& stage;
  ClipLibrary& library;
  TimeService& time;
  SoundService& sound;
  LocalStore& store;
  AdvertService& advert;
  RatingService& rating;
  LinkService& links;
  AppControl& app;
  Random& random;
  const Settings& settings;
  std::ostream& debug;
};

}  // namespace plat
