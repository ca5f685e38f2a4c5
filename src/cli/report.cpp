#include "cli/report.h"

#include <string>

#include "cli/output_text.h"

namespace kestrova {
namespace {

void Write(std::FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

std::string Count(int number, const char* one, const char* many) {
  return std::to_string(number) + " " + (number == 1 ? one : many);
}

class TextReport : public Report {
 public:
  explicit TextReport(std::FILE* out) : out_(out) {}

  void Photo(const QString& source, const PhotoStepResult& result) override {
    std::string line = Printable(source);
    line += result.Sorted() ? " -> " + Printable(result.TargetPath)
                            : ": failed: " + Printable(result.Reason);
    Write(out_, line + "\n");
  }

  void Summary(const RunCounts& counts, const QString& /*destination*/) override {
    // The wizard's own words, as its message box shows them.
    if (counts.NoExifReport) Write(out_, "Some files does not has an Exif data\n");
    std::string line = Count(counts.Found, "photo", "photos") +
                       " found: " + std::to_string(counts.Sorted) + " sorted, " +
                       std::to_string(counts.NotSorted) + " sent to \"Not Sorted\", " +
                       std::to_string(counts.Failed) + " failed";
    if (counts.NotHandled > 0 || counts.Stopped) {
      line += ", " + std::to_string(counts.NotHandled) + " not handled";
      if (counts.Stopped) line += " (stopped)";
    }
    if (counts.DryRun) line += " (dry run, nothing changed)";
    Write(out_, line + "\n");
  }

 private:
  std::FILE* out_;
};

class JsonReport : public Report {
 public:
  explicit JsonReport(std::FILE* out) : out_(out) { Write(out_, "{\"photos\":["); }

  void Photo(const QString& source, const PhotoStepResult& result) override {
    std::string entry = first_ ? "\n" : ",\n";
    first_ = false;
    entry += "{\"source\":" + JsonString(source);
    entry +=
        ",\"target\":" + (result.TargetPath.isEmpty() ? "null" : JsonString(result.TargetPath));
    entry += ",\"status\":\"" + std::string(PhotoStatusName(result.Status)) + "\"";
    entry += ",\"reason\":" + (result.Reason.isEmpty() ? "null" : JsonString(result.Reason));
    entry += ",\"no_exif\":" + std::string(result.NoExif ? "true" : "false") + "}";
    Write(out_, entry);
  }

  void Summary(const RunCounts& counts, const QString& destination) override {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    std::string summary = "\n],\n\"summary\":{";
    summary += "\"found\":" + std::to_string(counts.Found);
    summary += ",\"sorted\":" + std::to_string(counts.Sorted);
    summary += ",\"not_sorted\":" + std::to_string(counts.NotSorted);
    summary += ",\"failed\":" + std::to_string(counts.Failed);
    summary += ",\"not_handled\":" + std::to_string(counts.NotHandled);
    summary += ",\"stopped\":" + std::string(flag(counts.Stopped));
    summary += ",\"dry_run\":" + std::string(flag(counts.DryRun));
    summary += ",\"mode\":\"" + std::string(counts.Move ? "move" : "copy") + "\"";
    summary += ",\"destination\":" + JsonString(destination) + "}}\n";
    Write(out_, summary);
  }

 private:
  std::FILE* out_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<Report> MakeTextReport(std::FILE* out) { return std::make_unique<TextReport>(out); }

std::unique_ptr<Report> MakeJsonReport(std::FILE* out) { return std::make_unique<JsonReport>(out); }

}  // namespace kestrova
