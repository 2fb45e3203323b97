/* A host of its own that calls the engine from two threads at once: the first call runs in FIRST, and
 * once it has opened its runtime file STARTED (so its run is under way), a second thread calls in
 * SECOND (the same folder or another) while the first still runs. Prints the two statuses and whether
 * the first run was still going on when the second call returned:
 *
 *     twocalls FIRST SECOND STARTED  ->  "first 0 second 107 overlap 1"
 *
 * Exit status 0 when both calls returned, 2 on a usage error or when the first run never started. */
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "kaldo/kaldo.h"

static atomic_int firstDone;
static int firstStatus = -1, secondStatus = -1;

static void* firstCall(void* unused) {
    (void)unused;
    firstStatus = IKALDO(8);
    atomic_store(&firstDone, 1);
    return NULL;
}

static void* secondCall(void* unused) {
    (void)unused;
    secondStatus = IKALDO(8);
    return NULL;
}

int main(int argc, char** argv) {
    if (argc != 4 || chdir(argv[1]) != 0) {
        fprintf(stderr, "usage: twocalls FIRST SECOND STARTED\n");
        return 2;
    }
    pthread_t first, second;
    if (pthread_create(&first, NULL, firstCall, NULL) != 0) return 2;

    /* The first run is under way once its runtime file stands: at most a minute, a look every millisecond. */
    struct stat st;
    const struct timespec ms = {0, 1000000};
    int looks = 0;
    while (stat(argv[3], &st) != 0 && !atomic_load(&firstDone) && looks < 60000) {
        nanosleep(&ms, NULL);
        ++looks;
    }
    if (stat(argv[3], &st) != 0) {
        fprintf(stderr, "the first run never opened %s\n", argv[3]);
        pthread_join(first, NULL);
        return 2;
    }

    if (chdir(argv[2]) != 0 || pthread_create(&second, NULL, secondCall, NULL) != 0) {
        pthread_join(first, NULL);
        return 2;
    }
    pthread_join(second, NULL);
    const int overlap = !atomic_load(&firstDone);
    pthread_join(first, NULL);
    printf("first %d second %d overlap %d\n", firstStatus, secondStatus, overlap);
    return 0;
}
