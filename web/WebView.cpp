// The rules in the browser: the page is the window. Every call from the page
// comes in through one of the exported functions below and every drawing,
// box and sound goes out through the page's object handed to the module.
// The modal course of a game (a question, the victory screen, the name
// entry) stays the synchronous code the desktop runs: Asyncify suspends the
// rules while the page waits for the player and resumes them where they
// stopped, so the core needs no second, callback-shaped version of itself.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/core/Game.h"
#include "app/core/SavedGame.h"
#include "highscore/core/HighscoreFile.h"
#include "highscore/core/Insertion.h"
#include "platform/base/Errors.h"

namespace {

// clang-format off
EM_JS(void, PageRedraw, (const std::int32_t* data, int count), { Module.page.redraw(HEAP32.subarray(data >> 2, (data >> 2) + count)); });
// A text value goes to the page as its context, source and arguments, each a
// C string: the page translates and fills it.
EM_JS(void, PageText, (const char* const* parts, int count), {
    const words = [];
    for (let i = 0; i < count; ++i) words.push(UTF8ToString(HEAP32[(parts >> 2) + i]));
    Module.page.text = words;
});
EM_ASYNC_JS(int, PageAsk, (int warning), { return await Module.page.ask(warning, Module.page.text); });
EM_ASYNC_JS(void, PageInform, (), { await Module.page.inform(Module.page.text); });
EM_JS(void, PageError, (), { Module.page.error(Module.page.text); });
EM_JS(void, PagePlay, (const char* name), { Module.page.play(UTF8ToString(name)); });
EM_JS(void, PageStopSound, (), { Module.page.stopSound(); });
EM_ASYNC_JS(void, PageVictory, (), { await Module.page.victory(); });
EM_JS(void, PageShowPicture, (int number), { Module.page.showPicture(number); });
EM_ASYNC_JS(int, PageAskName, (char* buffer, int size), {
    const name = await Module.page.askName();
    if (name === null) return -1;
    stringToUTF8(name, buffer, size);
    return 1;
});
EM_ASYNC_JS(int, PageConfirm, (), { return await Module.page.confirm(Module.page.text); });
EM_JS(void, PageStoreGame, (const char* text), { Module.page.storeGame(UTF8ToString(text)); });
EM_JS(void, PageStoreHighscore, (const unsigned char* bytes, int size), { Module.page.storeHighscore(HEAPU8.slice(bytes, bytes + size)); });
// clang-format on

// Where the highscore file lives while the page runs; the page keeps its bytes.
const char* const kHighscorePath = "/data/Highscore.cmz";
const char* const kImportPath = "/data/Import.cmz";
constexpr int kNameBuffer = 1024;

enum Slot {
    kTargets = 0,
    kFields = 9,
    kShown = 18,
    kPoints = 27,
    kLives,
    kMovesLeft,
    kMovesPerRound,
    kRunning,
    kPractice,
    kSwapTurn,
    kSelected,
    kSelectedTile,
    kSound,
    kOnlySolvable,
    kRing,
    kHint,
    kCanUndo,
    kCanRedo,
    kBlinkHidden,
    kSlots
};

// Plain POSIX calls: the in-memory file system needs no streams.
std::vector<unsigned char> ReadWhole(const char* path)
{
    std::vector<unsigned char> bytes;
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return bytes;
    unsigned char chunk[512];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    ::close(fd);
    return bytes;
}

void WriteWhole(const char* path, const unsigned char* bytes, int size)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    for (int done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, static_cast<std::size_t>(size - done));
        if (n <= 0)
            break;
        done += static_cast<int>(n);
    }
    ::close(fd);
}

void SendText(const platform::Text& text)
{
    std::vector<const char*> parts{text.context.c_str(), text.source.c_str()};
    for (const std::string& a : text.args)
        parts.push_back(a.c_str());
    PageText(parts.data(), static_cast<int>(parts.size()));
}

class WebView final : public chromalia::GameView, public highscore::HighscoreDialogs {
public:
    void Redraw(const chromalia::GameState& s, const chromalia::UiState& ui) override
    {
        for (int cell = 1; cell <= chromalia::kCells; ++cell) {
            data_[kTargets + cell - 1] = s.TargetColors[cell];
            data_[kFields + cell - 1] = s.FieldColors[cell];
            data_[kShown + cell - 1] = chromalia::FieldTileShown(s, ui, cell);
        }
        data_[kPoints] = s.Points;
        data_[kLives] = s.Lives;
        data_[kMovesLeft] = s.MovesLeft;
        data_[kMovesPerRound] = s.MovesPerRound;
        data_[kRunning] = s.GameRunning;
        data_[kPractice] = s.PracticeMode();
        data_[kSwapTurn] = s.SwapTurn;
        data_[kSelected] = s.TileSelected;
        data_[kSelectedTile] = s.SelectedTile;
        data_[kSound] = s.SoundEffects;
        data_[kOnlySolvable] = s.OnlySolvable;
        data_[kRing] = ui.RingCell();
        data_[kHint] = ui.HintCell;
        data_[kCanUndo] = chromalia::InterpretUndo(s).kind == chromalia::Move::Kind::Undo;
        data_[kCanRedo] = chromalia::InterpretRedo(s).kind == chromalia::Move::Kind::Redo;
        data_[kBlinkHidden] = ui.BlinkHidden;
        PageRedraw(data_.data(), kSlots);
    }
    bool Ask(chromalia::QuestionKind kind, const platform::Text& text) override
    {
        SendText(text);
        return PageAsk(kind == chromalia::QuestionKind::Warning) != 0;
    }
    void Inform(const platform::Text& text) override
    {
        SendText(text);
        PageInform();
    }
    void ResetCursor() override {}
    void playwave(std::string_view name) override { PagePlay(std::string(name).c_str()); }
    void StopSound() override { PageStopSound(); }
    void ShowVictoryScreen() override { PageVictory(); }
    void ShowTitts(int pictureNumber) override { PageShowPicture(pictureNumber); }
    void InsertHighscore(int points) override
    {
        highscore::InsertHighscore(points, kHighscorePath, table_, *this);
        StoreHighscore();
    }

    std::optional<std::string> AskName() override
    {
        std::array<char, kNameBuffer> buffer{};
        if (PageAskName(buffer.data(), kNameBuffer) < 0)
            return std::nullopt;
        return std::string(buffer.data());
    }
    bool Confirm(const platform::Text& question) override
    {
        SendText(question);
        return PageConfirm() != 0;
    }

    void StoreHighscore()
    {
        const std::vector<unsigned char> bytes = ReadWhole(kHighscorePath);
        PageStoreHighscore(bytes.data(), static_cast<int>(bytes.size()));
    }

    highscore::HighscoreTable table_{};

private:
    std::array<std::int32_t, kSlots> data_{};
};

// What the page runs: one of these per page, made by chromalia_create.
struct WebGame {
    WebView view;
    chromalia::Random random;
    chromalia::Game game{view, random};
    std::array<unsigned char, highscore::kFileSize> exchange{};
};

// The one boundary where an error of the rules or of a file ends: it is
// shown in the page's error box, and the game goes on.
template <typename F> void Guard(WebGame* w, F&& f)
{
    try {
        f();
    } catch (const platform::Exception& e) {
        SendText(e.Message());
        PageError();
    } catch (const std::exception&) {
        SendText(CHROMALIA_TR_NOOP("Application", "Unbekannter Fehler"));
        PageError();
    }
    // After every call, so that a closed tab loses no completed move; an
    // ended game leaves nothing to resume.
    const std::optional<chromalia::SavedGame> saved = w->game.Saved();
    PageStoreGame(saved ? chromalia::WriteSavedGame(*saved).c_str() : "");
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE WebGame* chromalia_create(int pictureNumber, int onlySolvable, double seed, const unsigned char* highscore,
                                               int highscoreSize)
{
    auto* w = new WebGame;
    w->random.Seed(static_cast<std::uint64_t>(seed));
    Guard(w, [&] {
        ::mkdir("/data", 0755);
        if (highscoreSize > 0)
            WriteWhole(kHighscorePath, highscore, highscoreSize);
        else {
            highscore::CreateDefaultHighscoreFile(kHighscorePath, w->view.table_);
            w->view.StoreHighscore();
        }
    });
    w->game.StartWith(pictureNumber);
    w->game.SetOnlySolvable(onlySolvable != 0);
    w->view.ShowTitts(w->game.State().PictureNumber);
    w->view.Redraw(w->game.State(), w->game.Ui());
    return w;
}

// The game the page kept, read and checked by the rules: true when it is on
// the board again, false when they refuse it (the page keeps the text aside
// and the start goes on).
EMSCRIPTEN_KEEPALIVE int chromalia_resume(WebGame* w, const char* saved)
{
    const chromalia::SavedGameRead read = chromalia::ReadSavedGame(saved);
    return read.game && !w->game.Resume(*read.game);
}

EMSCRIPTEN_KEEPALIVE int chromalia_first_activation(WebGame* w) { return w->game.TakeFirstActivation(); }
EMSCRIPTEN_KEEPALIVE void chromalia_new(WebGame* w)
{
    Guard(w, [&] { w->game.Neu(); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_difficulty(WebGame* w, int tag)
{
    Guard(w, [&] { w->game.ChooseDifficulty(tag); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_sound(WebGame* w)
{
    Guard(w, [&] { w->game.ToggleSoundEffects(); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_only_solvable(WebGame* w)
{
    Guard(w, [&] { w->game.ToggleOnlySolvable(); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_undo(WebGame* w)
{
    Guard(w, [&] { w->game.Undo(); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_redo(WebGame* w)
{
    Guard(w, [&] { w->game.Redo(); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_hint(WebGame* w)
{
    Guard(w, [&] { w->game.ShowHint(); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_clear_hint(WebGame* w)
{
    Guard(w, [&] { w->game.ClearHint(); });
}
EMSCRIPTEN_KEEPALIVE void chromalia_tick(WebGame* w)
{
    Guard(w, [&] { w->game.Timer1Timer(); });
}

EMSCRIPTEN_KEEPALIVE void chromalia_mouse_up(WebGame* w, int cell, int button)
{
    const auto b = button == 0   ? chromalia::MouseButton::Left
                   : button == 2 ? chromalia::MouseButton::Right
                                 : chromalia::MouseButton::Middle;
    Guard(w, [&] { w->game.MouseUp(cell, b); });
}

EMSCRIPTEN_KEEPALIVE void chromalia_key(WebGame* w, int kind, int digit)
{
    chromalia::KeyInput key;
    key.kind = static_cast<chromalia::KeyInput::Kind>(kind);
    key.digit = digit;
    Guard(w, [&] { w->game.KeyPress(key); });
}

// The table as the file holds it, read through the file's own reader; null
// when the file cannot be read (its error box is up).
EMSCRIPTEN_KEEPALIVE const unsigned char* chromalia_highscore(WebGame* w)
{
    const unsigned char* result = nullptr;
    Guard(w, [&] {
        highscore::ReadHighscoreFile(kHighscorePath, w->view.table_);
        for (std::size_t i = 0; i < highscore::kPlaces; ++i) {
            const highscore::Record r = highscore::EncodeRecord(w->view.table_[i]);
            std::memcpy(w->exchange.data() + i * highscore::kRecordSize, r.data(), r.size());
        }
        result = w->exchange.data();
    });
    return result;
}

// A Highscore.cmz from elsewhere: taken only when the desktop's reader takes
// it, and then the table it gives becomes the file.
EMSCRIPTEN_KEEPALIVE int chromalia_import(WebGame* w, const unsigned char* bytes, int size)
{
    bool ok = false;
    Guard(w, [&] {
        WriteWhole(kImportPath, bytes, size);
        highscore::HighscoreTable table = w->view.table_;
        try {
            highscore::ReadHighscoreFile(kImportPath, table);
        } catch (...) {
            std::remove(kImportPath);
            throw;
        }
        std::remove(kImportPath);
        highscore::WriteHighscoreFile(kHighscorePath, table);
        w->view.table_ = table;
        w->view.StoreHighscore();
        ok = true;
    });
    return ok;
}

EMSCRIPTEN_KEEPALIVE void* chromalia_alloc(int size) { return ::operator new(static_cast<std::size_t>(size)); }
EMSCRIPTEN_KEEPALIVE void chromalia_free(void* p) { ::operator delete(p); }
}
