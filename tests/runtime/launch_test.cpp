// tests/runtime/launch_test.cpp: the command line and the data folder search done before the form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "classlib/base/keys.h"
#include "classlib/forms/forms.h"
#include "runtime/input/bindings.h"
#include "runtime/launch/launch.h"
#include "runtime/loop/options.h"
#include "runtime/practice/practice.h"
#include "support/output.h"
#include "support/test_bitmaps.h"

using namespace classlib;
using namespace runtime;

namespace fs = std::filesystem;
using runtime::launch::Parsed;

namespace {

// One row of the command line table. Its name becomes the suffix of the test's name, and the
// remaining fields are the input and the expected result.
struct ParseCase {
    const char* name;
    // The arguments alone, without the program's name in front; the argv given to Start() further
    // down does begin with that name.
    std::vector<std::string> args;
    Parsed::Action action;
    // Compared in every row, so it has to be empty where the action is not Run. UnknownAfterGood
    // shows the effect: "--data d" is read before "--bogus" fails, yet the expected folder is "".
    std::string dataDir;  // for Run
    std::string error;    // for Error
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of a dump of the object's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLine, ParsesLikeGnuTools) {
    const ParseCase& c = GetParam();
    const Parsed parsed = runtime::launch::ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.settings.dataDir, c.dataDir);
    EXPECT_EQ(parsed.error, c.error);
    // The expected dev flag is worked out from the row instead of being stored in it: true only
    // when "--dev" is the first argument and the row ends in Run. "--dev=1" is a different string,
    // so DevWithValue expects false. A new row with --dev in a later place would need this
    // expression changed.
    EXPECT_EQ(parsed.settings.dev, c.args.size() > 0 && c.args[0] == "--dev" && c.action == Parsed::Run);
    // The speed is kept both as the text given and as a number, and the two must agree, such as
    // "800" and 800. The test for an empty text is needed because std::stoul throws when it finds
    // no digits.
    if (c.action == Parsed::Run && !parsed.settings.speed.empty()) {
        EXPECT_EQ(parsed.settings.speedPercent, std::stoul(parsed.settings.speed));
    }
}

// The lambda at the end turns each row's name into a test name, so names must be unique and hold
// only letters, digits and underscores. In the speed rows the upper limit depends on --playback,
// whichever option comes first: 800 passes with "--speed=800 --playback", 801 fails with
// --playback in front, and 200 fails without it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        ParseCase{"Nothing", {}, Parsed::Run, "", ""}, ParseCase{"DataSeparate", {"--data", "dir"}, Parsed::Run, "dir", ""},
        ParseCase{"DataJoined", {"--data=dir"}, Parsed::Run, "dir", ""},
        ParseCase{"DataLastWins", {"--data", "a", "--data=b"}, Parsed::Run, "b", ""},
        ParseCase{"DoubleDashEnds", {"--data", "a", "--"}, Parsed::Run, "a", ""},
        ParseCase{"Help", {"--help"}, Parsed::Help, "", ""}, ParseCase{"ShortHelp", {"-h"}, Parsed::Help, "", ""},
        ParseCase{"Version", {"--version"}, Parsed::Version, "", ""},
        ParseCase{"HelpBeforeBadOption", {"--help", "--bogus"}, Parsed::Help, "", ""},
        ParseCase{"Unknown", {"--bogus"}, Parsed::Error, "", "unrecognized option '--bogus'"},
        ParseCase{"UnknownWithValue", {"--bogus=1"}, Parsed::Error, "", "unrecognized option '--bogus'"},
        ParseCase{"UnknownAfterGood", {"--data", "d", "--bogus"}, Parsed::Error, "", "unrecognized option '--bogus'"},
        ParseCase{"UnknownShort", {"-x"}, Parsed::Error, "", "invalid option -- 'x'"},
        ParseCase{"BundledShorts", {"-hx"}, Parsed::Error, "", "unrecognized option '-hx'"},
        ParseCase{"DataWithoutValue", {"--data"}, Parsed::Error, "", "option '--data' requires an argument"},
        ParseCase{"DataEmpty", {"--data="}, Parsed::Error, "", "option '--data' requires a non-empty argument"},
        ParseCase{"DevGoesOn", {"--dev", "--data", "d"}, Parsed::Run, "d", ""},
        ParseCase{"ControlsWithoutFile", {"--controls"}, Parsed::Error, "", "option '--controls' requires an argument"},
        ParseCase{"DevWithValue", {"--dev=1"}, Parsed::Error, "", "option '--dev' doesn't allow an argument"},
        ParseCase{"FlagWithValue", {"--version=2"}, Parsed::Error, "", "option '--version' doesn't allow an argument"},
        ParseCase{"Operand", {"level"}, Parsed::Error, "", "unexpected argument 'level'"},
        ParseCase{"OperandAfterDoubleDash", {"--", "level"}, Parsed::Error, "", "unexpected argument 'level'"},
        ParseCase{"RecordWithoutFile", {"--record"}, Parsed::Error, "", "option '--record' requires an argument"},
        ParseCase{"PlaybackEmpty", {"--playback="}, Parsed::Error, "", "option '--playback' requires a non-empty argument"},
        ParseCase{"SpeedInRange", {"--speed", "50"}, Parsed::Run, "", ""},
        ParseCase{"SpeedFastWatching", {"--speed=800", "--playback", "a.script"}, Parsed::Run, "", ""},
        ParseCase{
            "SpeedTooSlow", {"--speed", "5"}, Parsed::Error, "", "--speed takes 10 to 100 (to 800 with --playback), got 5"},
        ParseCase{"SpeedFastPlaying",
                  {"--speed", "200"},
                  Parsed::Error,
                  "",
                  "--speed takes 10 to 100 (to 800 with --playback), got 200"},
        ParseCase{"SpeedTooFastWatching",
                  {"--playback", "a", "--speed", "801"},
                  Parsed::Error,
                  "",
                  "--speed takes 10 to 800, got 801"},
        ParseCase{"SpeedNotANumber",
                  {"--speed", "fast"},
                  Parsed::Error,
                  "",
                  "--speed takes a percentage, a whole number from 10 to 100, got 'fast'"},
        ParseCase{"SpeedWithSign",
                  {"--speed=+50%"},
                  Parsed::Error,
                  "",
                  "--speed takes a percentage, a whole number from 10 to 100, got '+50%'"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A program whose first bitmap is first.bmp; buildDir and installedData as a test lays them out.
runtime::launch::ProgramInfo Program(const fs::path& buildDir = {}, const fs::path& sourceAssets = {}) {
    // Designated initialisers must follow the order in which ProgramInfo declares its members.
    // installedData is relative to the executable's folder: from P/bin, "../share/game-level"
    // leads to P/share/game-level, which is where the tests below put their files.
    return {.package = "game-level",
            .name = "game-level",
            .version = "1.2.3",
            .summary = "One line about it",
            .title = "Game",
            .firstBitmap = "first.bmp",
            .buildDir = buildDir.string(),
            .sourceAssets = sourceAssets.string(),
            .installedData = "../share/game-level"};
}

// Creates the missing parent folders first, since an ofstream cannot. The content is a single
// letter and no bitmap, so the tests that find their data this way show that the search goes by
// the file being there.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// Runs Start as main() would, from the scratch folder, with the executable in exeDir.
struct Outcome {
    // -1 means that nothing ended the program and the game may start. 0 follows --help and
    // --version, 1 a missing data folder, and 2 a bad option or a session or controls file that
    // was refused.
    int status;
    std::string out, err;
};
// exeDir is passed in, so a test decides where the executable seems to lie. A successful call also
// changes state of the whole process: the working directory becomes the data folder, and the
// session's choices are left in runtime::StartOptions().
Outcome Start(const std::vector<std::string>& argv, const runtime::launch::ProgramInfo& program, const fs::path& exeDir) {
    std::string out, err;
    const int status = runtime::launch::Start(argv, program, exeDir, testing_support::Into(out), testing_support::Into(err));
    return {status, out, err};
}

// Every test gets its own scratch folder. Several tests count on the working directory being root
// when they begin: they compare it with root after Start() without ever setting it.
class Launch : public ::testing::Test {
protected:
    // The player's own controls file is looked for under the scratch folder, never the real one.
    void SetUp() override { setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1); }
    // Environment variables belong to the whole process, so without this a later test could still
    // look for controls under this test's folder.
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // Must stay declared before root, because members are initialised in declaration order and
    // root is read from it.
    testing_support::ScratchDir scratch;
    fs::path root = scratch.path();
};

TEST_F(Launch, CandidatesInOrderAndDataAlone) {
    const fs::path build = root / "build", source = root / "src/assets";
    // Only the build folder is made. The working directory and source folder passed below do not
    // exist and are still expected in the list, so listing candidates does not depend on their
    // being there.
    fs::create_directories(build);
    const auto program = Program(build, source);

    // The executable's folder equals buildDir here, which is what brings in the source assets as
    // the second candidate. The installed folder is build/../share/game-level with the ".."
    // resolved; path comparison goes by the spelling, so an unresolved path would not match.
    auto found = runtime::launch::DataCandidates(program, {}, root / "cwd", build);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].folder, root / "cwd");
    EXPECT_EQ(found[1].folder, source);
    EXPECT_EQ(found[2].folder, root / "share/game-level");

    // An installed copy elsewhere never looks into the tree it was built from.
    fs::create_directories(root / "usr/bin");
    // With the executable in usr/bin, which is not buildDir, the source assets drop out and two
    // candidates remain: the working directory and usr/bin/../share/game-level, that is
    // usr/share/game-level.
    found = runtime::launch::DataCandidates(program, {}, root, root / "usr/bin");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].folder, root / "usr/share/game-level");

    // --data alone is tried, relative to the working directory.
    found = runtime::launch::DataCandidates(program, {.dataDir = "mine"}, root / "cwd", build);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].folder, root / "cwd/mine");
    // This reason is shown to the player: the report of a failed search prints it in parentheses
    // after the folder.
    EXPECT_EQ(found[0].why, "given with --data");
}

TEST_F(Launch, HelpVersionAndBadOptionsExitWithoutLookingForData) {
    const Outcome help = Start({"/somewhere/game-level", "--help"}, Program(), root);
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix. The
    // usage line takes the last part of argv[0], so "/somewhere/game-level" gives "game-level".
    EXPECT_EQ(help.out.rfind("Usage: game-level [OPTION]...\nOne line about it\n", 0), 0u) << help.out;
    for (const char* line : {"--data DIR", "--record FILE", "--playback FILE", "--controls FILE", "-h, --help", "--version",
                             "--dev", "F12", "F5", "game-level/controls"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    EXPECT_EQ(help.err, "");

    const Outcome version = Start({"game", "--version"}, Program(), root);
    EXPECT_EQ(version.status, 0);
    // The version line takes its name from ProgramInfo and not from argv[0], which is "game" here.
    // The error and usage lines below do the opposite and say "game" for "build/game".
    EXPECT_EQ(version.out, "game-level 1.2.3\n");

    const Outcome bad = Start({"build/game", "--fast"}, Program(), root);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err.rfind("game: unrecognized option '--fast'\nUsage: game [OPTION]...\n", 0), 0u) << bad.err;
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(Launch, FindsTheInstalledDataBesideTheProgram) {
    Touch(root / "P/share/game-level/first.bmp");
    fs::create_directories(root / "P/bin");
    fs::create_directories(root / "elsewhere");
    // Moves to a folder without first.bmp, so the working directory, which is tried first, fails
    // and the search has to go on to the installed folder.
    fs::current_path(root / "elsewhere");

    const Outcome run = Start({"game-level"}, Program(), root / "P/bin");
    EXPECT_EQ(run.status, -1) << run.err;
    EXPECT_EQ(run.err, "");
    // fs::equivalent compares the folders themselves and not their spelling, so a path that
    // reaches the same folder through a symbolic link still passes.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root / "P/share/game-level"));
}

TEST_F(Launch, TheWorkingDirectoryWinsWhenItHoldsTheFirstBitmap) {
    Touch(root / "P/share/game-level/first.bmp");
    Touch(root / "first.bmp");
    // Both folders hold first.bmp, so only the order of the candidates decides. P/bin is never
    // created here, and the start succeeds all the same.
    const Outcome run = Start({"game-level"}, Program(), root / "P/bin");
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(Launch, BuildTreeProgramUsesItsSourceAssetsFromAnywhere) {
    Touch(root / "src/assets/first.bmp");
    fs::create_directories(root / "src/build");
    fs::create_directories(root / "away");
    fs::current_path(root / "away");
    // Program() gets a buildDir equal to the executable's folder, the condition for trying the
    // source assets. The working directory, away, is empty and is passed over.
    const Outcome run = Start({"game"}, Program(root / "src/build", root / "src/assets"), root / "src/build");
    EXPECT_EQ(run.status, -1) << run.err;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root / "src/assets"));
}

TEST_F(Launch, DataOptionChangesIntoTheNamedFolder) {
    Touch(root / "mine/first.bmp");
    // "mine" is relative to the working directory, still root at this point, and not to the
    // executable's folder.
    const Outcome run = Start({"game-level", "--data", "mine"}, Program(), root / "P/bin");
    EXPECT_EQ(run.status, -1) << run.err;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root / "mine"));
}

TEST_F(Launch, NoFolderWithTheBitmapsNamesEveryFolderTried) {
    // Other bitmaps without the first one do not make a data folder.
    Touch(root / "P/share/game-level/other.bmp");
    fs::create_directories(root / "P/bin");
    const Outcome run = Start({"/opt/x/game-level"}, Program(), root / "P/bin");
    // A missing data folder gives 1, unlike the 2 for a command line that cannot be used, so a
    // calling script can tell them apart.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("game-level: cannot find the game's bitmaps (first.bmp and the rest).", 0), 0u) << run.err;
    // Each folder tried has its own line: two spaces, the full path, then the reason in
    // parentheses. The working directory is listed even though the player never named it.
    EXPECT_NE(run.err.find("  " + root.string() + " (the working directory)\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("  " + (root / "P/share/game-level").string() + " (the installed data folder)\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("--data DIR"), std::string::npos);
    EXPECT_EQ(fs::current_path(), root);

    // A wrong --data is reported as such, even with the bitmaps installed.
    Touch(root / "P/share/game-level/first.bmp");
    // The folder exists but lacks first.bmp, while the installed folder now has it. A fall back to
    // the installed data would therefore return -1 instead of 1, and a report that listed it would
    // contain "installed", which the last check rules out.
    fs::create_directories(root / "empty");
    const Outcome given = Start({"game-level", "--data=empty"}, Program(), root / "P/bin");
    EXPECT_EQ(given.status, 1);
    EXPECT_NE(given.err.find((root / "empty").string() + " (given with --data)"), std::string::npos) << given.err;
    EXPECT_EQ(given.err.find("installed"), std::string::npos) << given.err;
}

// --record and --playback name their files from the folder the program was started in, which
// it leaves for the data folder only once both are open; a refused script leaves it where it was.
// Folder names with bytes that do not print are escaped in the report of no data folder.
TEST_F(Launch, NoDataMessageEscapesFolderNames) {
    // Sent raw to a terminal, the escape byte would start a colour sequence and the newline would
    // split one folder over two lines. Expected instead are the visible texts \x1b and \n, and
    // \x07 for the bell byte in the program's name.
    const std::vector<runtime::launch::Candidate> candidates{{"/tmp/a\x1b[31mred\nline", "given with --data"}};
    const std::string message = runtime::launch::NoDataMessage(Program(), candidates, "game\x07");
    EXPECT_NE(message.find("  /tmp/a\\x1b[31mred\\nline (given with --data)\n"), std::string::npos) << message;
    EXPECT_NE(message.find("start game\\x07 in it."), std::string::npos) << message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos);
}

TEST_F(Launch, SessionFilesAreNamedFromTheStartFolder) {
    Touch(root / "P/share/game-level/first.bmp");
    fs::create_directories(root / "P/bin");
    std::ofstream(root / "in.script") << "press D\ntick 2\n";
    std::ofstream(root / "bad.script") << "tick\nhop\n";

    // Both files are asked for, but the script is refused before anything is recorded, so
    // rec.script must not appear and the working directory must stay root.
    const Outcome bad =
        Start({"game-level", "--playback", "bad.script", "--record", "rec.script"}, Program(), root / "P/bin");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err,
              "game-level: bad.script: line 2: unknown command 'hop' (press, release, tick, rewind, savepoint or return)\n");
    EXPECT_EQ(fs::current_path(), root);
    EXPECT_FALSE(fs::exists(root / "rec.script"));

    // Both names are relative to root although Start() ends in the data folder. Resolved after
    // that change, in.script would not be found.
    const Outcome run = Start({"game-level", "--record=rec.script", "--playback", "in.script"}, Program(), root / "P/bin");
    EXPECT_EQ(run.status, -1) << run.err;
    EXPECT_EQ(fs::current_path(), root / "P/share/game-level");
    // The recording is made once the session starts, at its first event.
    EXPECT_FALSE(fs::exists(root / "rec.script"));
    // ASSERT ends the test here if there is no recorder, because the next statement calls it.
    ASSERT_TRUE(runtime::StartOptions().record);
    // The first event creates the file. The working directory is the data folder by now, yet the
    // file has to turn up under root, which shows that the name was fixed to the start folder
    // earlier.
    runtime::StartOptions().record({runtime::session::Event::Tick});
    std::ifstream recorded(root / "rec.script");
    std::string header;
    std::getline(recorded, header);
    // Only the beginning of the header is compared, as the text after "recorded " is not fixed by
    // this test.
    EXPECT_EQ(header.rfind("# game-level 1.2.3, recorded ", 0), 0u) << header;
    // No event has been taken from the script yet, so the playback must still have something to
    // play.
    EXPECT_TRUE(runtime::StartOptions().playback && runtime::StartOptions().playback->Playing());
    EXPECT_TRUE(runtime::StartOptions().record);
    runtime::TakeOptions();
}

TEST_F(Launch, ControlsComeFromTheGivenFileOrThePlayersOwn) {
    Touch(root / "P/share/game-level/first.bmp");
    fs::create_directories(root / "P/bin");
    fs::create_directories(root / "config/game-level");
    // This is the player's own file, found through the XDG_CONFIG_HOME that SetUp() sets. Its
    // first line is good and its second names an unknown key, so one start can show both outcomes.
    std::ofstream(root / "config/game-level/controls") << "key Left = A\nkey Up = Hop\n";
    std::ofstream(root / "mine") << "pad a = E\n";

    // A file named with --controls must exist. Its absence stops the start with 2 before the
    // working directory changes, and the player's own file, present here, does not stand in for
    // it.
    const Outcome missing = Start({"game-level", "--controls", "absent"}, Program(), root / "P/bin");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              "game-level: cannot read the controls file '" + (root / "absent").string() + "': there is no such file\n");
    EXPECT_EQ(fs::current_path(), root);

    // A bad line in the player's own file is named, and the game starts with the rest.
    const Outcome own = Start({"game-level"}, Program(), root / "P/bin");
    EXPECT_EQ(own.status, -1) << own.err;
    EXPECT_EQ(own.err, "game-level: '" + (root / "config/game-level/controls").string() +
                           "', line 2: no key is called 'Hop'; the line is skipped\n");
    // The good first line took effect despite the bad second one: the Left key now acts as A.
    EXPECT_EQ(runtime::StartOptions().bindings.ForKey(classlib::VK_LEFT), 'A');

    // --controls names a file from the start folder, and the player's own is left alone.
    fs::current_path(root);
    // The working directory was set back to root just before, because the previous start left it
    // in the data folder, where "mine" would not be found. The later starts in this test need the
    // same step.
    const Outcome given = Start({"game-level", "--controls=mine"}, Program(), root / "P/bin");
    EXPECT_EQ(given.status, -1) << given.err;
    EXPECT_EQ(given.err, "");
    // A key without a binding maps to itself. Left is A in the player's own file, so getting Left
    // back shows that the given file replaces that one instead of adding to it.
    EXPECT_EQ(runtime::StartOptions().bindings.ForKey(classlib::VK_LEFT), classlib::VK_LEFT);
    EXPECT_EQ(runtime::StartOptions().bindings.ForPad(runtime::PadControl::A), 'E');
    EXPECT_EQ(runtime::StartOptions().controlsFile, (root / "mine").string());

    // The window's own keys can't be bound, and with --dev neither can its developer keys.
    std::ofstream(root / "mine") << "key F12 = D\nkey F5 = A\n";
    fs::current_path(root);
    const Outcome dev = Start({"game-level", "--dev", "--controls=mine"}, Program(), root / "P/bin");
    EXPECT_EQ(dev.status, -1) << dev.err;
    // Both messages begin with this text, up to the line number; the file is named by its full
    // path although the option gave just "mine".
    const std::string named = "game-level: '" + (root / "mine").string() + "', line ";
    EXPECT_EQ(dev.err, named + "1: F12 is the window's screenshot key and can't be bound; the line is skipped\n" + named +
                           "2: F5 is the window's reload key under --dev and can't be bound; the line is skipped\n");
    // Function key codes are consecutive, so VK_F1 + 4 is F5. Its line was skipped, which leaves
    // the key mapped to itself and not to A.
    EXPECT_EQ(runtime::StartOptions().bindings.ForKey(classlib::VK_F1 + 4), classlib::VK_F1 + 4);

    // With --practice its keys can't be rebound but can be bound to, and the pad's back button
    // rewinds; toggles are read with or without it.
    std::ofstream(root / "mine") << "key Backspace = A\nkey R = Backspace\ntoggle D\n";
    fs::current_path(root);
    const Outcome practice = Start({"game-level", "--practice", "--controls=mine"}, Program(), root / "P/bin");
    // Practice is stopped as soon as Start() returns, so it does not outlast this start even if a
    // check below fails. The bindings are still read from StartOptions() afterwards.
    runtime::practice::Practice::Stop();
    EXPECT_EQ(practice.status, -1) << practice.err;
    EXPECT_EQ(practice.err,
              named + "1: Backspace is the window's rewind key under --practice and can't be bound; the line is skipped\n");
    // Used only up to the next Start(), which sets the options anew; the checks after that call
    // ask StartOptions() again.
    const runtime::Bindings& bound = runtime::StartOptions().bindings;
    EXPECT_EQ(bound.ForKey(classlib::VK_BACK), classlib::VK_BACK);
    // The key on the left of a line is the one pressed, and the key on the right is what it acts
    // as. R may act as Backspace, while Backspace itself, refused on the left, keeps its own
    // meaning.
    EXPECT_EQ(bound.ForKey('R'), classlib::VK_BACK);
    EXPECT_EQ(bound.ForPad(runtime::PadControl::Back), classlib::VK_BACK);
    EXPECT_TRUE(bound.Toggles('D'));
    fs::current_path(root);
    // The same file without --practice: Backspace is an ordinary key again, so its line is
    // accepted and it maps to A. The pad's back button, which no line mentions, then gives 0,
    // meaning no key, where practice gave it Backspace.
    const Outcome plain = Start({"game-level", "--controls=mine"}, Program(), root / "P/bin");
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(runtime::StartOptions().bindings.ForKey(classlib::VK_BACK), 'A');
    EXPECT_EQ(runtime::StartOptions().bindings.ForPad(runtime::PadControl::Back), 0);
    EXPECT_TRUE(runtime::StartOptions().bindings.Toggles('D'));
    // This flag is static and outlives the fixture, so it is put back to false for the tests that
    // run later in the same process.
    classlib::PixelReads::Enabled = false;
    runtime::TakeOptions();
}

}  // namespace
