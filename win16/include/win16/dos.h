// MS-DOS services: drives, directory searches, files, the clock, and the
// CD-ROM extensions.
//
// The names follow the C run-time that DOS programs were written against,
// with a dos_ prefix where the plain name is the host's own (fopen, stat,
// time), so that both can be used in one program.
#pragma once

#include "types.h"

// File attributes, as directory searches report and select them.
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// DOS error codes that the services return.
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_NO_MORE_FILES 18
#define DOSERR_NOT_READY 21

// st_mode bits of dos_stat.
#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040

WIN16_BEGIN_DECLS

// One entry found by a directory search. reserved holds the search's place
// so that _dos_findnext can go on from it; a copy of the record goes on
// independently.
struct find_t {
  char reserved[21];
  char attrib;
  unsigned short wr_time;  // hours << 11 | minutes << 5 | seconds / 2
  unsigned short wr_date;  // (year - 1980) << 9 | month << 5 | day
  long size;
  char name[13];  // upper-case 8.3 name, NUL-terminated
};

// Ordinary and read-only files are always found; hidden and system files
// and directories only when attrib asks for them. With _A_VOLID in attrib
// the search finds the drive's volume label alone. Returns 0, or a DOS
// error: 2 nothing matches, 3 the folder is not there, 18 no more entries.
unsigned _dos_findfirst(const char *path, unsigned attrib, struct find_t *fileinfo);
unsigned _dos_findnext(struct find_t *fileinfo);

// The fields are named apart from the host's struct stat, whose st_mtime
// is a macro.
struct dos_stat_t {
  short st_drive;          // drive number, 0 = A:
  unsigned short st_mode;  // _S_IFDIR or _S_IFREG with _S_IREAD, _S_IWRITE
  long st_size;
  int32_t st_modified;  // seconds since 1970
};

// 0 and the status, or -1 when the path names nothing.
int dos_stat(const char *path, struct dos_stat_t *buffer);

// An open file. Modes are those of the C run-time in binary form: "rb",
// "wb" (creates or empties), "ab", and each with '+'. Text modes (no 'b')
// are refused, since their CR-LF translation is not offered.
typedef struct DOSFILE DOSFILE;

DOSFILE *dos_fopen(const char *path, const char *mode);
// Both give the number of whole items moved; a short count on a write
// means an error (such as a full disk), which dos_ferror then reports.
size_t dos_fread(void *buffer, size_t size, size_t count, DOSFILE *file);
size_t dos_fwrite(const void *buffer, size_t size, size_t count, DOSFILE *file);
int dos_ferror(DOSFILE *file);
// 0 once the next read or write is at offset from the start (origin 0,
// SEEK_SET), from the place now (1, SEEK_CUR) or from the end (2,
// SEEK_END); nonzero, and the place kept, for any other origin or a place
// before the start. A place past the end reads nothing.
int dos_fseek(DOSFILE *file, long offset, int origin);
// 0, or nonzero when some of the data written could not be written out,
// at the close or by an earlier write; the file is closed either way.
int dos_fclose(DOSFILE *file);
// 0, or -1 when the file is not there or may not be deleted.
int dos_remove(const char *path);
// 0, or -1 when the old name names no file, the new one is taken or on
// another drive, or either folder may not be written.
int dos_rename(const char *old_path, const char *new_path);

// The calendar time, in seconds since 1970, as the machine's clock gives it.
int32_t dos_time(int32_t *timer);

struct dos_tm {
  int tm_sec;
  int tm_min;
  int tm_hour;
  int tm_mday;
  int tm_mon;   // 0 = January
  int tm_year;  // years since 1900
  int tm_wday;  // 0 = Sunday
  int tm_yday;
  int tm_isdst;
};

// The local time of *timer under the host's time-zone rules, in a record
// that the next call overwrites; NULL for a time before 1970.
struct dos_tm *dos_localtime(const int32_t *timer);

// The CD-ROM extensions' installation check (multiplex function 1500h):
// the number of CD-ROM drive letters, 0 when there are none. When there
// are some, *first_drive (if not NULL) gets the first one's number, 0 = A:.
WORD MscdexInstallCheck(WORD *first_drive);
// Their drive check (function 150Bh): nonzero when drive (0 = A:) is a
// CD-ROM drive.
BOOL MscdexDriveCheck(WORD drive);

WIN16_END_DECLS
