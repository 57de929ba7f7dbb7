// The effects pass: fires due delayed explosions, turns requests into effect clips on the
// effects layer, ages them and removes each when its life is over.
#include <string_view>

#include "shell/game_root.hpp"
#include "shell/sweep.hpp"

namespace {

struct KindRow {
  std::string_view kind;
  const char* clipClass;
  int life;
  bool keptWhenReduced;  // made even with extra effects off
};

constexpr KindRow kKinds[] = {
    {EffectKind::spark, "spark_1", 20, false},
    {EffectKind::etail, "eRocketT", 37, false},
    {EffectKind::ptail, "bombRocketTrail", 37, false},
    {EffectKind::ctail, "bombCometTrail", 37, false},
    {EffectKind::teleport, "teleportArrive", 27, false},
    {EffectKind::phit, "playerHitFx", 13, true},
    {EffectKind::refhit, "reflectHit", 10, false},
    {EffectKind::coredeath, "coreDeath", 20, false},
    {EffectKind::boom1, "explode_1", 10, true},
    {EffectKind::coin, "spark_2", 50, false},
    {EffectKind::bossdeath, "bossDeathFx", 35, false},
};

const KindRow* findKind(const std::string& kind) {
  for (const auto& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

void GameRoot::loopFx() {
  spawnFx();
  // Ageing: an effect of life L stays on screen for L - 1 ticks.
  for (size_t i = 0; i < fx.size(); ++i)
    if (++fx[i].fxAge >= fx[i].fxLife) fx_Splice.push_back(static_cast<int>(i));
  sweepOut(fx, fx_Splice, fxClip.get(), true);
  fx_Splice.clear();
  fxOff = 0;
}

void GameRoot::spawnFx() {
  auto& rnd = pf.random;
  // 1. Delayed explosions whose wait is over become explosion requests.
  for (size_t i = 0; i < delayBoom.size(); ++i) {
    DelayedBoom& d = delayBoom[i];
    ++d.boomWait;
    if (d.boomWait <= d.boomDelay) continue;
    d.posX += rnd.next() * 10 - rnd.next() * 10;
    d.posY += rnd.next() * 10 - rnd.next() * 10;
    EffectRequest rq;
    rq.fxKind = EffectKind::boom1;
    rq.posX = d.posX;
    rq.posY = d.posY;
    rq.fxScale = 0.8 + rnd.next() * 0.5;
    fxSpawn.push_back(std::move(rq));
    delayBoom_Splice.push_back(static_cast<int>(i));
  }
  for (int idx : delayBoom_Splice) {
    delayBoom.erase(delayBoom.begin() + (idx - delayBoomOff));
    ++delayBoomOff;
  }
  delayBoom_Splice.clear();
  delayBoomOff = 0;

  // 2. Requests; with extra effects off only explosions (faint) and ship hits remain.
  for (const EffectRequest& rq : fxSpawn) {
    const KindRow* row = findKind(rq.fxKind);
    if (!row || (!extraFx && !row->keptWhenReduced)) continue;
    plat::ClipPtr clip = pf.library.create(row->clipClass);
    if (row->kind == EffectKind::boom1 && !extraFx) {
      clip->alpha = 0.4;
      soundsList.emplace_back("boomq");
    } else if (row->kind == EffectKind::spark) {
      if (auto spk = clip->find("spk")) spk->gotoAndStop(rq.fxParam.frame);
    } else if (row->kind == EffectKind::coin) {
      if (auto t = clip->find("spk.displayText")) {
        t->setTextColor(rq.fxParam.textColor);
        t->setText(rq.fxParam.text);
      }
    }
    clip->x = rq.posX;
    clip->y = rq.posY;
    clip->setRotation(rq.fxRotation);
    if (rq.fxScale != 1) {
      clip->scaleX *= rq.fxScale;
      clip->scaleY *= rq.fxScale;
    }
    if (fxClip) fxClip->addChild(clip);
    fx.push_back(Effect{clip, 0, row->life, rq.fxKind});
  }
  // 3.
  fxSpawn.clear();
}
