/* The time zlib alone needs for the content of PDF files: inflates every
 * Flate stream of the files, then times one deflate call sequence per
 * stream at the default level, on one thread, as the PDF driver does it,
 * and prints the best of five passes.
 * usage: zlib_alone FILE.pdf... */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <zlib.h>

typedef struct {
  unsigned char* text;
  size_t length;
} Stream;

/* Returns the file's bytes, which the caller frees. A file that cannot be opened, is empty or
   reads short gives NULL and size 0. */
static unsigned char* read_all(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  const long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  unsigned char* bytes = n > 0 ? malloc((size_t)n) : NULL;
  if (bytes && fread(bytes, 1, (size_t)n, f) != (size_t)n) {
    free(bytes);
    bytes = NULL;
  }
  fclose(f);
  *size = bytes ? (size_t)n : 0;
  return bytes;
}

/* A search bounded by end and not by a zero byte, since PDF stream data may hold zeros anywhere. */
static const unsigned char* find(const unsigned char* from, const unsigned char* end, const char* word) {
  const size_t n = strlen(word);
  for (const unsigned char* p = from; p + n <= end; ++p)
    if (memcmp(p, word, n) == 0) return p;
  return NULL;
}

/* The inflated text of one compressed stream of compressed_length bytes. */
static int inflate_stream(const unsigned char* data, size_t compressed_length, Stream* out) {
  /* A first guess at the inflated size; the loop below doubles it whenever the output fills it. */
  size_t room = compressed_length * 8 + 1024;
  out->text = malloc(room);
  z_stream z;
  memset(&z, 0, sizeof z);
  if (!out->text || inflateInit(&z) != Z_OK) return 0;
  z.next_in = (unsigned char*)data;
  z.avail_in = (unsigned)compressed_length;
  int status;
  do {
    if (z.total_out == room) {
      room *= 2;
      out->text = realloc(out->text, room);
      if (!out->text) return 0;
    }
    /* The output position is worked out afresh from total_out in each pass, because realloc may
       have moved the buffer. */
    z.next_out = out->text + z.total_out;
    z.avail_out = (unsigned)(room - z.total_out);
    status = inflate(&z, Z_NO_FLUSH);
  } while (status == Z_OK);
  /* The loop ends at the end of the stream or on an error, and just the former counts as success;
     input that stops early is therefore refused. */
  out->length = z.total_out;
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

static double seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: zlib_alone FILE.pdf...\n");
    return 2;
  }
  const int repeats = 5;
  static Stream streams[65536];
  int count = 0;
  size_t total_in = 0;
  for (int file = 1; file < argc; ++file) {
    size_t size;
    unsigned char* bytes = read_all(argv[file], &size);
    if (!bytes) {
      fprintf(stderr, "zlib_alone: cannot read %s\n", argv[file]);
      return 1;
    }
    const unsigned char* end = bytes + size;
    /* The trailing blank of the word keeps keys such as /Length1 from matching; the number starts
       8 bytes on. At most 65536 streams are kept, the size of the table. */
    for (const unsigned char* at = bytes; (at = find(at, end, "/Length ")) && count < 65536;) {
      const size_t length = strtoul((const char*)at + 8, NULL, 10);
      const unsigned char* data = find(at, end, "stream\n");
      if (!data) break;
      data += 7;
      /* The filter is looked for between the length and the data, so it counts when it follows
         /Length in the dictionary. */
      const int packed = find(at, data, "/FlateDecode") != NULL;
      /* The count moves on after a successful inflation, so a stream that fails leaves its slot to
         the next one. */
      if (packed && data + length <= end && inflate_stream(data, length, &streams[count]))
        total_in += streams[count++].length;
      /* Jumping over the data keeps its bytes from being searched for keywords. */
      at = data + length;
    }
    free(bytes);
  }
  double best = 1e30;
  size_t total_out = 0;
  for (int r = 0; r < repeats; ++r) {
    const double start = seconds();
    total_out = 0;
    for (int i = 0; i < count; ++i) {
      /* Room for data that does not shrink: 10000 bytes get 10113. The single deflate call with
         Z_FINISH has to end the stream in this space. */
      const size_t area = streams[i].length + streams[i].length / 100 + 13;
      unsigned char* packed = malloc(area);
      z_stream z;
      memset(&z, 0, sizeof z);
      if (!packed || deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return 1;
      z.next_in = streams[i].text;
      z.avail_in = (unsigned)streams[i].length;
      z.next_out = packed;
      z.avail_out = (unsigned)area;
      if (deflate(&z, Z_FINISH) != Z_STREAM_END) return 1;
      total_out += z.total_out;
      deflateEnd(&z);
      free(packed);
    }
    const double took = seconds() - start;
    /* The fastest pass is the one least disturbed by other work on the machine. */
    if (took < best) best = took;
  }
  printf("{\"streams\": %d, \"bytes_in\": %zu, \"bytes_out\": %zu, \"seconds\": %.6f}\n", count,
         total_in, total_out, best);
  return 0;
}
