// A file system of one file, hung.wav, that stands in for a share that stops answering: it
// holds a copy of a WAV file, answers the reads of its first BYTES bytes, and never answers a
// read beyond them (until the file system is unmounted). Reads go past the page cache, so
// every read of the program under test reaches it.
//   hung_file_fs SOURCE.wav BYTES MOUNTPOINT [FUSE OPTIONS]
#define FUSE_USE_VERSION 31

#include <errno.h>
#include <fuse.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static const char* const FileName = "/hung.wav";
static char* Contents;
static size_t ContentsSize;
static size_t AnsweredBytes;
static unsigned long HungReads;
static pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t Never = PTHREAD_COND_INITIALIZER;

static int GetAttr(const char* path, struct stat* st, struct fuse_file_info* fi)
{
    (void)fi;
    memset(st, 0, sizeof *st);
    if (strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (strcmp(path, FileName) == 0) {
        st->st_mode = S_IFREG | 0444;
        st->st_nlink = 1;
        st->st_size = (off_t)ContentsSize;
        return 0;
    }
    return -ENOENT;
}

static int ReadDir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* fi,
                   enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)fi;
    (void)flags;
    if (strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buf, ".", NULL, 0, 0);
    fill(buf, "..", NULL, 0, 0);
    fill(buf, FileName + 1, NULL, 0, 0);
    return 0;
}

static int Open(const char* path, struct fuse_file_info* fi)
{
    if (strcmp(path, FileName) != 0)
        return -ENOENT;
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EACCES;
    fi->direct_io = 1;
    return 0;
}

static int Read(const char* path, char* buf, size_t size, off_t offset, struct fuse_file_info* fi)
{
    (void)path;
    (void)fi;
    if ((size_t)offset + size > AnsweredBytes && (size_t)offset < ContentsSize) {
        pthread_mutex_lock(&Lock);
        ++HungReads;
        fprintf(stderr, "hung_file_fs: read of %zu bytes at %lld held (%lu held)\n", size, (long long)offset,
                HungReads);
        for (;;)
            pthread_cond_wait(&Never, &Lock);
    }
    if ((size_t)offset >= ContentsSize)
        return 0;
    if (size > ContentsSize - (size_t)offset)
        size = ContentsSize - (size_t)offset;
    memcpy(buf, Contents + offset, size);
    return (int)size;
}

static const struct fuse_operations Operations = {
    .getattr = GetAttr,
    .readdir = ReadDir,
    .open = Open,
    .read = Read,
};

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s SOURCE.wav BYTES MOUNTPOINT [FUSE OPTIONS]\n", argv[0]);
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    fseek(in, 0, SEEK_END);
    ContentsSize = (size_t)ftell(in);
    rewind(in);
    Contents = malloc(ContentsSize ? ContentsSize : 1);
    if (!Contents || fread(Contents, 1, ContentsSize, in) != ContentsSize) {
        fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    fclose(in);
    AnsweredBytes = strtoull(argv[2], NULL, 10);
    // fuse_main takes the program's name, then the mount point and its options.
    argv[2] = argv[0];
    return fuse_main(argc - 2, argv + 2, &Operations, NULL);
}
