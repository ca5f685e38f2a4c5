#include "engine/readers/jpeg_header.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>  // the library's message codes, after jpeglib.h
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/readers/jpeg_input.h"

namespace kestrova {
namespace {

// The data source hands the library blocks of up to 64 KiB. The first holds 32 KiB, which
// is where nearly every camera's header ends (Exif with its thumbnail, XMP); system calls,
// not copied bytes, are what a header read costs, so one read beats a small first one.
constexpr size_t kBlockSize = 65536;
constexpr size_t kFirstBlockSize = 32768;

// Limits that keep any file, however built, within bounded time and memory, set far above
// what real photos hold before their first SOS (an Exif block of at most 64 KiB, XMP with
// extensions that may carry a whole second picture, an ICC profile in at most 255 chunks,
// MPF and maker blocks: some hundreds of markers and a few MiB at most):
// - the library is given at most 16 MiB; after that the data end, as in a cut-off file
//   (it parses the worst bytes, e.g. FF 00 pairs or quantisation tables, at about 1 ns each);
// - the read stops with an error after 262,144 header events: APPn/COM markers saved plus
//   messages of the library (it sends at least one for every marker it handles itself and
//   for every run of stray bytes), so a flood of tiny markers ends within a few ms.
// Markers saved before either limit stay listed, so an Exif block met before still counts.
constexpr uint64_t kMaxHeaderBytes = uint64_t{16} << 20;
constexpr size_t kMaxHeaderEvents = size_t{1} << 18;

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  int last_warning;
};

struct SourceManager {
  jpeg_source_mgr pub;
  PhotoInput* input;
  JOCTET* block;
  uint64_t delivered;
  bool ended;
};

struct MarkerSaver {
  JpegMarkerSink* sink;
  std::string* payload;  // one wanted marker's bytes at a time, its memory kept for the next
  bool first_app0_seen;
};

// Everything the library's callbacks reach. Trivially destructible, so leaving frames by
// longjmp skips no destructor.
struct Session {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  SourceManager source;
  MarkerSaver saver;
  size_t events;
  int frame_components_seen;  // of the SOF marker, as the library reports them
  bool frame_whole;           // the SOF marker was read whole from the photo's own bytes
};

Session& SessionOf(j_common_ptr cinfo) { return *static_cast<Session*>(cinfo->client_data); }

Session& SessionOf(j_decompress_ptr cinfo) { return *static_cast<Session*>(cinfo->client_data); }

void ErrorExit(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Counts one header event and ends the read, like a library error, past the limit.
void CountEvent(j_common_ptr cinfo) {
  if (++SessionOf(cinfo).events > kMaxHeaderEvents) ErrorExit(cinfo);
}

// The library reports each component of the SOF marker once its bytes are read: after
// the last one the frame header, and with it the size, is whole. Bytes of the data source's
// fake end (see FillInputBuffer) make no size.
void NoteFrameComponent(j_common_ptr cinfo) {
  Session& session = SessionOf(cinfo);
  if (++session.frame_components_seen == session.cinfo.num_components) {
    session.frame_whole = !session.source.ended;
  }
}

// Warnings are counted, trace messages only count as header events; nothing is shown.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) {
    auto* error = reinterpret_cast<ErrorManager*>(cinfo->err);
    ++error->pub.num_warnings;
    error->last_warning = error->pub.msg_code;
  } else if (cinfo->err->msg_code == JTRC_SOF_COMPONENT) {
    NoteFrameComponent(cinfo);
  }
  CountEvent(cinfo);
}

void OutputMessage(j_common_ptr /*cinfo*/) {}

void InitSource(j_decompress_ptr /*cinfo*/) {}

void TermSource(j_decompress_ptr /*cinfo*/) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  SourceManager& source = SessionOf(cinfo).source;
  size_t got = 0;
  if (!source.ended && source.delivered < kMaxHeaderBytes) {
    got = source.input->Read(source.block,
                             std::min<uint64_t>(kBlockSize, kMaxHeaderBytes - source.delivered));
  }
  if (got > 0) {
    source.delivered += got;
  } else {
    // The data end in fake end-of-image markers, FF D9 over and over: the library ends the
    // header read at the first one it meets as a marker, and a marker cut off by the end
    // of the data gets them as the rest of its payload. A whole block of them gives the
    // library the same bytes as one pair per call, in far fewer calls.
    if (!source.ended) {
      for (size_t i = 0; i < kBlockSize; i += 2) {
        source.block[i] = 0xFF;
        source.block[i + 1] = JPEG_EOI;
      }
      source.ended = true;
    }
    got = kBlockSize;
  }
  source.pub.next_input_byte = source.block;
  source.pub.bytes_in_buffer = got;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *cinfo->src;
  auto remaining = static_cast<size_t>(count);
  while (remaining > source.bytes_in_buffer) {
    remaining -= source.bytes_in_buffer;
    (*source.fill_input_buffer)(cinfo);
  }
  source.next_input_byte += remaining;
  source.bytes_in_buffer -= remaining;
}

uint8_t TakeByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr& source = *cinfo->src;
  if (source.bytes_in_buffer == 0) (*source.fill_input_buffer)(cinfo);
  --source.bytes_in_buffer;
  return *source.next_input_byte++;
}

// Hands count bytes of the data source to the sink; the source never runs dry (at the end
// of the data it gives fake EOI bytes).
template <typename Sink>
void TakeBytes(j_decompress_ptr cinfo, size_t count, Sink sink) {
  jpeg_source_mgr& source = *cinfo->src;
  while (count > 0) {
    if (source.bytes_in_buffer == 0) (*source.fill_input_buffer)(cinfo);
    const size_t take = std::min(count, source.bytes_in_buffer);
    sink(source.next_input_byte, take);
    source.next_input_byte += take;
    source.bytes_in_buffer -= take;
    count -= take;
  }
}

// Hands one APPn or COM marker whose code the library has just read to the sink: its whole
// payload, as the library's own saver takes it with the length limit 0xFFFF, or nothing
// when the sink does not want it. Nothing in here ends by longjmp.
bool SaveMarkerPayload(j_decompress_ptr cinfo, MarkerSaver& saver) noexcept {
  const unsigned high = TakeByte(cinfo);
  const unsigned length = (high << 8) | TakeByte(cinfo);
  if (length < 2) return true;  // a bogus length: nothing saved, as in the library
  const size_t size = length - 2;
  const auto code = static_cast<uint8_t>(cinfo->unread_marker);
  const bool first_app0 = code == JPEG_APP0 && !saver.first_app0_seen;
  if (first_app0) saver.first_app0_seen = true;
  try {
    if (first_app0 || !saver.sink->Wants(code)) {
      SkipInputData(cinfo, static_cast<long>(size));
      return true;
    }
    std::string& payload = *saver.payload;
    payload.clear();
    payload.reserve(size);
    TakeBytes(cinfo, size, [&](const JOCTET* from, size_t n) {
      payload.append(reinterpret_cast<const char*>(from), n);
    });
    saver.sink->Take(code, payload);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

boolean SaveMarker(j_decompress_ptr cinfo) {
  const auto common = reinterpret_cast<j_common_ptr>(cinfo);
  CountEvent(common);
  // Out of memory: the read ends like a library error.
  if (!SaveMarkerPayload(cinfo, SessionOf(cinfo).saver)) ErrorExit(common);
  return TRUE;
}

// The setjmp boundary. This frame holds no object with a destructor, because the error
// handler leaves the library by longjmp back into it.
bool ReadHeaderGuarded(Session* session) {
  if (setjmp(session->error.jump) != 0) return false;
  jpeg_create_decompress(&session->cinfo);
  session->cinfo.src = &session->source.pub;
  for (int code = JPEG_APP0; code <= JPEG_APP0 + 15; ++code) {
    jpeg_set_marker_processor(&session->cinfo, code, SaveMarker);
  }
  jpeg_set_marker_processor(&session->cinfo, JPEG_COM, SaveMarker);
  return jpeg_read_header(&session->cinfo, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

size_t ReadFirstBlock(PhotoInput& input, std::vector<uint8_t>& block) {
  block.resize(kBlockSize);
  return input.Read(block.data(), kFirstBlockSize);
}

JpegHeader ReadJpegHeader(PhotoInput& input, JpegMarkerSink& markers, std::vector<uint8_t>& block,
                          size_t start, size_t filled) {
  block.resize(kBlockSize);
  std::string payload;
  Session session{};
  session.cinfo.err = jpeg_std_error(&session.error.pub);
  session.error.pub.error_exit = ErrorExit;
  session.error.pub.emit_message = EmitMessage;
  session.error.pub.output_message = OutputMessage;
  session.cinfo.client_data = &session;
  session.source.pub.init_source = InitSource;
  session.source.pub.fill_input_buffer = FillInputBuffer;
  session.source.pub.skip_input_data = SkipInputData;
  session.source.pub.resync_to_restart = jpeg_resync_to_restart;
  session.source.pub.term_source = TermSource;
  session.source.input = &input;
  session.source.block = block.data();
  session.source.pub.next_input_byte = block.data() + start;
  session.source.pub.bytes_in_buffer = filled - start;
  session.source.delivered = filled - start;
  session.saver.sink = &markers;
  session.saver.payload = &payload;

  JpegHeader header;
  header.read = ReadHeaderGuarded(&session);
  // A header that breaks off after its SOF marker still told the photo's size.
  if (header.read || session.frame_whole) {
    header.width = static_cast<int32_t>(session.cinfo.image_width);
    header.height = static_cast<int32_t>(session.cinfo.image_height);
  }
  header.warnings = static_cast<int>(session.error.pub.num_warnings);
  header.last_warning = session.error.last_warning;
  jpeg_destroy_decompress(&session.cinfo);
  return header;
}

}  // namespace kestrova
