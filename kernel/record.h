// An output file of 80-column records, through which the text formats
// and CGM are written. Text records end in a line feed; binary records
// are exactly 80 bytes with no line end, the last padded with blanks.
// Finished records collect in one buffer that reaches the file in large
// writes, when it is full and at the close.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace veltra {

constexpr int kRecordLength = 80;
// The room kept behind the finished records: a record, its line feed,
// and an 8-byte store that starts in its last column.
constexpr int kRecordRoom = kRecordLength + 1 + 8;
constexpr int kLinesCapacity = 1 << 16;  // output waiting for one write

class RecordFile {
 public:
  enum class Kind { Text, Binary };

  RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens the file, replacing one that exists; false when it cannot be
  // created. Records put into a file that is not open are dropped, and
  // close() reports the failure.
  bool open(const char* name, Kind kind);
  // Creates a new file under the file policy (see create_output_stream);
  // name becomes the file created.
  bool create(std::string& name, Kind kind);
  bool is_open() const { return out_ != nullptr; }

  // Exactly n characters; a binary record is cut at 80 bytes, a text
  // record is ended first when they do not fit.
  void put_chars(const char* text, int n);
  // Blank-separated words, none split across records; each word handed
  // over ends in a blank, and characters after the last blank are ignored.
  void put_tokens(const char* text, int n);
  void put_token(const char* word, int n);       // one word, ending in a blank
  void put_int_token(int value);                 // the token of "%d "
  void put_point_tokens(int x, int y, char op);  // the tokens of "%d %d c "
  void put_point_run(const int* xs, const int* ys, int n, char op);  // the same for n points
  // Text that is not made of records (headers, source lines), written in
  // order with the records; a pending record is ended first.
  void write_text(const char* text, size_t n);
  void write_text(const char* text);
  // Ends the pending record: padded to 80 bytes for binary records.
  void flush_record();
  // Flushes and closes; false when the file was never opened or a write
  // or the close failed, and then the incomplete file is removed.
  bool close();

  int record_fill() const { return record_fill_; }

 private:
  char* record() { return lines_ + lines_fill_; }
  void write_lines();
  void finish_record(bool line_feed);
  void finish_text_record() { finish_record(true); }
  void append(const char* text, int n);
  char* token_room(int n);

  bool opened(FILE* out, const std::string& name, Kind kind);

  FILE* out_ = nullptr;
  std::string name_;
  bool failed_ = false;
  Kind kind_ = Kind::Text;
  // Finished records wait in lines_ and reach the file in large writes;
  // the record being filled is the tail, at lines_ + lines_fill_. Only
  // the bytes below lines_fill_ + record_fill_ are ever read, so the
  // buffer is not cleared (that would touch all its pages for a small
  // file).
  int lines_fill_ = 0;
  int record_fill_ = 0;
  char lines_[kLinesCapacity];
};

}  // namespace veltra
