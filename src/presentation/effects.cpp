// The effects pass: fires due delayed explosions, turns requests into effect clips on the
// effects layer, ages them and removes each when its life is over.
#include <algorithm>

#include "shell/game_root.hpp"
#include "shell/sweep.hpp"

namespace {

constexpr std::size_t kSparkPoolMax = 600;

// A finished spark shown again looks just as a new one: placed, turned and scaled as made,
// its timeline back on its first frame and playing.
void rewindSpark(plat::Clip& c) {
  c.x = 0;
  c.y = 0;
  c.setRotation(0);
  c.scaleX = 1;
  c.scaleY = 1;
  c.alpha = 1;
  c.visible = true;
  c.tintRgb = 0xFFFFFF;
  c.tintAmount = 0;
  c.gotoAndPlay(1);
}

}  // namespace

void GameRoot::loopFx() {
  spawnFx();
  // Ageing: an effect of life L stays on screen for L - 1 ticks.
  for (size_t i = 0; i < fx.size(); ++i)
    if (++fx[i].fxAge >= fx[i].fxLife) fx_Splice.push_back(static_cast<int>(i));
  const std::size_t kept = sparkPool_.size();
  for (int idx : fx_Splice) {
    const Effect& e = fx[static_cast<std::size_t>(idx)];
    // Only the list and the layer hold it: once both let go, nobody can see it again.
    if (e.fxKind == EffectKind::spark && e.clip && fxClip && e.clip->parent() == fxClip.get() &&
        e.clip.use_count() == 2 && sparkPool_.size() < kSparkPoolMax)
      sparkPool_.push_back(e.clip);
  }
  sweepOut(fx, fx_Splice, fxClip.get(), true);
  fx_Splice.clear();
  // A spark something else took hold of in the meantime is not ours to reuse.
  sparkPool_.erase(std::remove_if(sparkPool_.begin() + static_cast<std::ptrdiff_t>(kept), sparkPool_.end(),
                                  [](const plat::ClipPtr& c) { return c.use_count() != 1 || c->parent(); }),
                   sparkPool_.end());
  fxOff = 0;
}

void GameRoot::spawnFx() {
  auto& rnd = pf.random;
  // Delayed explosions whose wait is over become explosion requests.
  for (size_t i = 0; i < delayBoom.size(); ++i) {
    DelayedBoom& d = delayBoom[i];
    ++d.boomWait;
    if (d.boomWait <= d.boomDelay) continue;
    d.posX += rnd.spread(10);
    d.posY += rnd.spread(10);
    fxSpawn.push_back(effectAt(EffectKind::boom1, d.posX, d.posY, 0.8 + rnd.next() * 0.5));
    delayBoom_Splice.push_back(static_cast<int>(i));
  }
  for (int idx : delayBoom_Splice) {
    delayBoom.erase(delayBoom.begin() + (idx - delayBoomOff));
    ++delayBoomOff;
  }
  delayBoom_Splice.clear();
  delayBoomOff = 0;

  // Requests become effects on the field; with extra effects off only explosions (faint) and
  // ship hits remain.
  for (const EffectRequest& rq : fxSpawn) {
    const EffectKindRow& row = effectKindRow(rq.fxKind);
    if (!extraFx && !row.keptWhenReduced) continue;
    plat::ClipPtr clip;
    if (rq.fxKind == EffectKind::spark && !sparkPool_.empty()) {
      clip = std::move(sparkPool_.back());
      sparkPool_.pop_back();
      rewindSpark(*clip);
    } else {
      clip = pf.library.create(row.clipClass);
    }
    if (rq.fxKind == EffectKind::boom1 && !extraFx) {
      clip->alpha = 0.4;
      soundsList.emplace_back("boomq");
    } else if (rq.fxKind == EffectKind::spark) {
      if (plat::Clip* spk = clip->childNamed("spk")) spk->gotoAndStop(rq.fxParam.frame);
    } else if (rq.fxKind == EffectKind::coin) {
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
    fx.push_back(Effect{clip, 0, row.life, rq.fxKind});
  }
  // This tick's requests are spent: none wait for the next.
  fxSpawn.clear();
}
