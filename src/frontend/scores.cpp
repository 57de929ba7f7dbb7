// The scores screen: picks one of the 22 score boards by mode, episode and difficulty and works
// out its identifier. No score is fetched, shown or sent.
#include <cctype>
#include <optional>
#include "shell/game_root.hpp"

namespace {

constexpr double kDiffShownX = 264;
constexpr double kDiffHiddenX = 600;  // beyond the right edge
constexpr const char* kDiffButtons[] = {"easy", "medium", "hard", "intense", "quorvel"};

// Board slot in the settings (key scoreBoardN is slot N-1): 15 episode boards, episode by episode
// from Easy to Quorvel, then 5 boss boards, then survival and endurance.
std::optional<int> boardSlot(int mode, int ep, int diff) {
  const bool diffOk = diff >= 1 && diff <= 5;
  switch (mode) {
    case modeNormal:
    case modeArcade:
      if (ep >= 1 && ep <= 3 && diffOk) return (ep - 1) * 5 + (diff - 1);
      return std::nullopt;
    case modeBosses:
      if (diffOk) return 15 + (diff - 1);
      return std::nullopt;
    case modeSurvival: return 20;
    case modeEndurance: return 21;
    default: return std::nullopt;
  }
}

// The difficulty column and the note that scores are not kept share one place.
void showDifficulties(const plat::ClipPtr& menu, bool shown) {
  for (const char* b : kDiffButtons) menu->child(b)->x = shown ? kDiffShownX : kDiffHiddenX;
  menu->child("notKept")->visible = !shown;
}

}  // namespace

void GameRoot::scores_Click() {
  removeMenu_Main();
  addMenu_Scores();
  soundsList.push_back("click");
}

void GameRoot::addMenu_Scores() {
  inAnyMenu = true;
  playerScore = 0;
  scoreCounter = 0;
  menu_Scores = openMenuClip("scoresMenu", "menu_Scores");
  showDifficulties(menu_Scores, false);
  struct W { const char* button; void (GameRoot::*click)(); };
  static constexpr W wires[] = {
      {"normal1", &GameRoot::scoresNormal1_Click},   {"normal2", &GameRoot::scoresNormal2_Click},
      {"normal3", &GameRoot::scoresNormal3_Click},   {"bosses", &GameRoot::scoresBosses_Click},
      {"survival", &GameRoot::scoresSurvival_Click}, {"endurance", &GameRoot::scoresEndurance_Click},
      {"easy", &GameRoot::scoresEasy_Click},         {"medium", &GameRoot::scoresMedium_Click},
      {"hard", &GameRoot::scoresHard_Click},         {"intense", &GameRoot::scoresIntense_Click},
      {"quorvel", &GameRoot::scoresQuorvel_Click},   {"back", &GameRoot::scoresBack_Click},
  };
  for (const auto& w : wires) {
    auto click = w.click;
    menu_Scores->child(w.button)->onClick([this, click] { (this->*click)(); });
  }
}

void GameRoot::removeMenu_Scores() { closeMenuClip(menu_Scores); }

std::string GameRoot::displayTheScore() {
  auto slot = boardSlot(sbMode, sbEp, sbDiff);
  if (!slot) return "";
  const std::string& configured = pf.settings.scoreBoardIds[*slot];
  // The board keeps its identifier as 16 values of 0 to 15; the text is rebuilt from them.
  int values[16];
  bool ok = configured.size() == 16;
  for (std::size_t i = 0; ok && i < 16; ++i) {
    const int ch = static_cast<unsigned char>(configured[i]);
    if (!std::isxdigit(ch)) ok = false;
    else values[i] = std::isdigit(ch) ? ch - '0' : std::tolower(ch) - 'a' + 10;
  }
  if (!ok) {
    if (!configured.empty())
      pf.debug << "score board " << *slot << ": identifier is not 16 hexadecimal digits, ignored\n";
    return "";
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(16);
  for (int v : values) id += kHex[v];
  return id;
}

void GameRoot::scoresReopen() {
  removeMenu_Scores();
  addMenu_Scores();
}

void GameRoot::scoresPick(int mode, int diff) {
  scoresReopen();
  sbMode = mode;
  sbDiff = diff;
  displayTheScore();
  soundsList.push_back("click");
}

void GameRoot::scoresNormal1_Click() { showDifficulties(menu_Scores, true); sbMode = modeNormal; sbEp = 1; soundsList.push_back("click"); }
void GameRoot::scoresNormal2_Click() { showDifficulties(menu_Scores, true); sbMode = modeNormal; sbEp = 2; soundsList.push_back("click"); }
void GameRoot::scoresNormal3_Click() { showDifficulties(menu_Scores, true); sbMode = modeNormal; sbEp = 3; soundsList.push_back("click"); }
void GameRoot::scoresBosses_Click() { showDifficulties(menu_Scores, true); sbMode = modeBosses; soundsList.push_back("click"); }

void GameRoot::scoresEasy_Click() { scoresPick(sbMode, difEasy); }
void GameRoot::scoresMedium_Click() { scoresPick(sbMode, difMedium); }
void GameRoot::scoresHard_Click() { scoresPick(sbMode, difHard); }
void GameRoot::scoresIntense_Click() { scoresPick(sbMode, difIntense); }
void GameRoot::scoresQuorvel_Click() { scoresPick(sbMode, difQuorvel); }
void GameRoot::scoresSurvival_Click() { scoresPick(modeSurvival, difEasy); }
void GameRoot::scoresEndurance_Click() { scoresPick(modeEndurance, difEasy); }

void GameRoot::scoresBack_Click() {
  removeMenu_Scores();
  addMenu_Main();
  soundsList.push_back("click");
}
