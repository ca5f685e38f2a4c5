#include "cli/command_line.h"

#include <getopt.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <string>

#include "cli/places.h"
#include "engine/pattern_text.h"
#include "platform/path_codec.h"

namespace kestrova {
namespace {

enum LongOnly { kJson = 1000, kVersion };

constexpr option kOptions[] = {
    {"move", no_argument, nullptr, 'm'},
    {"folders", required_argument, nullptr, 'f'},
    {"month-words", no_argument, nullptr, 'w'},
    {"keep-folder-structure", no_argument, nullptr, 'k'},
    {"rename", required_argument, nullptr, 'r'},
    {"text", required_argument, nullptr, 't'},
    {"dry-run", no_argument, nullptr, 'n'},
    {"json", no_argument, nullptr, kJson},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// The leading ":" makes getopt report a missing value apart from an unknown option, and
// print nothing itself.
constexpr char kShortOptions[] = ":mf:wkr:t:nqh";

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

CommandLine Refused(QString error) {
  CommandLine line;
  line.Error = std::move(error);
  return line;
}

// The option as the user wrote it, for a message: "-x" or "--name". getopt tells only the
// short letter (0 for an unknown long option); the word comes from the argument itself.
QString OptionText(char** argv, int shortOption) {
  const QString argument = PathFromNative(argv[::optind - 1]);
  QString word = argument.left(argument.indexOf(QLatin1Char('=')));
  if (shortOption == 0) return word;
  for (const option& known : kOptions) {
    if (known.val == shortOption && known.name != nullptr &&
        word == QStringLiteral("--") + QLatin1String(known.name)) {
      return word;
    }
  }
  return QStringLiteral("-") + QChar(shortOption);
}

QString WorkingFolderProblem() {
  return QCoreApplication::translate("kestrova-sort", "the working folder cannot be found: %1")
      .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

// Fills the options from the operands once the flags are read.
QString TakePlaces(CliOptions& options, const QStringList& operands) {
  if (operands.size() < 2) {
    return QCoreApplication::translate(
        "kestrova-sort",
        "a SOURCE folder and the DESTINATION are needed; usage: kestrova-sort [OPTIONS] "
        "SOURCE... DESTINATION");
  }
  for (qsizetype i = 0; i + 1 < operands.size(); ++i) {
    if (operands[i].isEmpty()) {
      return QCoreApplication::translate("kestrova-sort", "a source folder is empty text");
    }
    const std::string source = AbsolutePath(PathToNative(operands[i]));
    if (source.empty()) return WorkingFolderProblem();
    if (const QString problem = SourceProblem(source); !problem.isEmpty()) {
      return QCoreApplication::translate("kestrova-sort", "source %1: %2")
          .arg(Quoted(operands[i]), problem);
    }
    // The wizard lists a folder once, however often it is chosen.
    const QString folder = PathFromNative(source);
    if (!options.Sources.contains(folder)) options.Sources.append(folder);
  }
  const QString& destination = operands.back();
  if (destination.isEmpty()) {
    return QCoreApplication::translate("kestrova-sort", "the destination is empty text");
  }
  const std::string absolute = AbsolutePath(PathToNative(destination));
  if (absolute.empty()) return WorkingFolderProblem();
  if (const QString problem = DestinationProblem(absolute); !problem.isEmpty()) {
    return QCoreApplication::translate("kestrova-sort", "destination %1: %2")
        .arg(Quoted(destination), problem);
  }
  options.Destination = PathFromNative(absolute);
  options.Sort.GridPaths = options.Sources;
  return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  CliOptions& options = line.Options;
  QString folderPattern;
  bool folderPatternGiven = false;

  ::opterr = 0;
  ::optind = 0;  // also resets GNU getopt's state
  for (;;) {
    int longIndex = -1;
    const int c = ::getopt_long(argc, argv, kShortOptions, kOptions, &longIndex);
    if (c == -1) break;
    const QString value = ::optarg != nullptr ? PathFromNative(::optarg) : QString();
    switch (c) {
      case 'm':
        options.Move = true;
        break;
      case 'f':
        folderPattern = value;
        folderPatternGiven = true;
        break;
      case 'w':
        options.Sort.MonthInWords = true;
        break;
      case 'k':
        options.Sort.KeepFolderStructure = true;
        break;
      case 'r': {
        const NamePatternBoxes name = ParseNamePattern(value);
        if (!name.Ok()) {
          return Refused(QCoreApplication::translate("kestrova-sort", "name pattern %1: %2")
                             .arg(Quoted(value), name.Error));
        }
        options.Sort.RenameImages = true;
        options.Sort.NameBoxes = name.Boxes;
        break;
      }
      case 't':
        // Page 2 lets no "/" be typed: in a name it would lead into another folder.
        if (value.contains(QLatin1Char('/'))) {
          return Refused(QCoreApplication::translate(
                             "kestrova-sort", "custom text %1: a file name cannot hold \"/\"")
                             .arg(Quoted(value)));
        }
        options.Sort.CustomText = value;
        break;
      case 'n':
        options.DryRun = true;
        break;
      case kJson:
        options.Json = true;
        break;
      case 'q':
        options.Quiet = true;
        break;
      case 'h':
        line.Action = CliAction::Help;
        return line;
      case kVersion:
        line.Action = CliAction::Version;
        return line;
      case ':':
        return Refused(QCoreApplication::translate("kestrova-sort", "option %1 needs a value")
                           .arg(OptionText(argv, ::optopt)));
      default:
        return Refused(QCoreApplication::translate("kestrova-sort", "unknown option %1")
                           .arg(OptionText(argv, ::optopt)));
    }
  }

  if (folderPatternGiven) {
    const FolderPatternBoxes folders = ParseFolderPattern(folderPattern);
    if (!folders.Ok()) {
      return Refused(QCoreApplication::translate("kestrova-sort", "folder pattern %1: %2")
                         .arg(Quoted(folderPattern), folders.Error));
    }
    options.Sort.FolderBoxes = folders.Boxes;
  }

  QStringList operands;
  for (int i = ::optind; i < argc; ++i) operands.append(PathFromNative(argv[i]));
  if (QString problem = TakePlaces(options, operands); !problem.isEmpty()) {
    return Refused(std::move(problem));
  }
  line.Action = CliAction::Run;
  return line;
}

}  // namespace kestrova
