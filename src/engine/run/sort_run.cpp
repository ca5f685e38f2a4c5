#include "engine/run/sort_run.h"

#include <exception>
#include <optional>
#include <thread>

#include "engine/naming/date_rules.h"
#include "engine/naming/place_index.h"
#include "engine/naming/target_folder_rule.h"
#include "engine/readers/photo_metadata_reader.h"
#include "engine/run/header_read_ahead.h"
#include "platform/path_codec.h"

namespace kestrova {
namespace {

// Photos read ahead of the one in hand: enough to keep reading busy through a large
// photo's copy, few enough that their facts (some hundred bytes each) stay small.
constexpr size_t kReadAhead = 256;

void Count(SortRunCounts& counts, const PhotoStepResult& result) {
  if (!result.Sorted()) {
    ++counts.Failed;
  } else if (result.Status == PhotoStatus::Duplicate) {
    ++counts.Duplicates;
  } else if (result.NoExif) {
    ++counts.NotSorted;
  } else {
    ++counts.Sorted;
  }
}

void CountDate(DatedCounts& dated, const PhotoFacts& facts) {
  if (!HasUsableDate(facts)) {
    ++dated.Undated;
  } else if (facts.DateFrom == DateSource::kFileName) {
    ++dated.FromFileName;
  } else if (facts.DateFrom == DateSource::kFileTime) {
    ++dated.FromFileTime;
  } else {
    ++dated.FromHeader;
  }
}

std::string JournalsFolder(const SortRunSetup& setup) {
  if (!setup.JournalsFolder.empty() || !setup.Journal) return setup.JournalsFolder;
  const std::string& path = setup.Journal->Path();
  return path.substr(0, path.rfind('/'));
}

}  // namespace

SortRunCounts SortPhotos(SortJob& job, const SortOptions& options, const SortRunSetup& setup,
                         const std::atomic<bool>& stop) {
  SortRunCounts counts;
  const qsizetype n = job.Photos().size();
  counts.Found = static_cast<int>(n);
  counts.DryRun = setup.DryRun;
  counts.Transfer = job.Transfer;
  counts.Dated.BeyondHeaders = options.Dates.BeyondHeaders();
  RunJournal* journal = setup.DryRun ? nullptr : setup.Journal.get();
  const InterruptedMoves interrupted = job.Transfer == Transfer::Copy || setup.Handle
                                           ? InterruptedMoves()
                                           : InterruptedMoves::FromJournals(JournalsFolder(setup));
  std::optional<DestinationIndex> index;
  if (setup.SkipDuplicates) index.emplace(setup.IndexFolder, PathToNative(job.DestinationFolder));
  PhotoStep step({setup.DryRun, setup.Hook, journal, index ? &*index : nullptr, setup.CheckCopies,
                  &interrupted});
  const PhotoHandler handle =
      setup.Handle ? setup.Handle : [&](SortJob& photos, qsizetype i, const PhotoFacts& facts) {
        return step.Handle(photos, i, options, facts);
      };

  // Reading ahead only pays where it runs beside the copying, on another core.
  std::optional<HeaderReadAhead> ahead;
  std::optional<PhotoReader> reader;
  if (n > 1 && std::thread::hardware_concurrency() > 1) {
    ahead.emplace(job.Photos(), kReadAhead);
  } else {
    reader.emplace();
  }

  if (journal && !options.Dates.Shifts.empty()) {
    try {
      journal->ClockShifts(options.Dates.Shifts);
    } catch (const JournalWriteError&) {
      // As below: the first photo's intent cannot be written either, and fails the run.
    }
  }
  if (job.Transfer == Transfer::Move && !setup.Handle) {
    try {
      counts.Failed += step.FinishInterruptedRuns(job.SourceFolderPaths());
    } catch (const std::exception&) {
      // The journal cannot be written: the run below fails on its first photo and says so.
    }
  }
  // Stopped while the destination is read, the run handles no photo.
  const bool indexed = !index || index->Update(setup.DestinationRead, stop);
  const bool namePlaces = setup.NamePlaces || UsesPlaces(options);
  std::shared_ptr<const PlaceIndex> places;
  for (qsizetype i = 0; i < n; ++i) {
    if (stop || !indexed) {
      counts.Stopped = true;
      counts.NotHandled = static_cast<int>(n - i);
      break;
    }
    PhotoStepResult result;
    try {
      const QString& path = job.Photos().at(i).Path;
      PhotoFacts read = ahead ? ahead->TakeNext() : reader->ReadFile(path);
      if (read.Position && (namePlaces || NeedsPlaceTime(read))) {
        if (!places) places = PlaceIndex::Geonames(ProgramPlaceLanguage());
        read = PlacedFacts(*places, std::move(read), namePlaces);
      }
      const PhotoFacts facts = DatedFacts(options.Dates, std::move(read), PathToNative(path));
      CountDate(counts.Dated, facts);
      result = handle(job, i, facts);
      result.Position = facts.Position;
      result.City = facts.City;
      result.Country = facts.Country;
    } catch (const std::exception& error) {
      // The photo in hand and the ones after it stay where they are.
      result.Status = PhotoStatus::Failed;
      result.Reason = QString::fromLocal8Bit(error.what());
      counts.EndedByError = true;
      counts.NotHandled = static_cast<int>(n - i - 1);
    }
    Count(counts, result);
    counts.NoExif = job.NoExifCount > 0;
    if (setup.PhotoDone) setup.PhotoDone(i, result, counts);
    if (counts.EndedByError) break;
  }
  // A stop during the last photo still counts as a stop.
  counts.Stopped = counts.Stopped || (stop && !counts.EndedByError);
  counts.NoExif = job.NoExifCount > 0;
  if (index && indexed) counts.IndexNotKept = index->Save();
  if (journal) {
    try {
      journal->End(counts.Stopped || counts.EndedByError);
    } catch (const JournalWriteError&) {
      // Each file published has its intent written already: an undo reads a journal
      // without its end as one cut short, and misses nothing.
    }
  }
  return counts;
}

}  // namespace kestrova
