// Throughput of the DXF reader on a generated 25 MB ASCII drawing, against a
// bare pass of getline plus from_chars over the same file.

#include "bench/DxfBenchData.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfLinetypes.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace dxfbench;

int main()
{
    const BenchFile file(25u << 20);
    if (!file.ok()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString& path = file.path;
    const double mb = file.mb;

    // Results are freed outside the timed part, as the program keeps them.
    std::size_t entities = 0;
    std::vector<DxfReadResult> results;
    const double ours = BestSeconds(3, [&] {
        DxfLinetypes lt;
        results.push_back(ReadDxfFile(path, DxfReadParams{}, &lt));
        entities = results.back().Ok ? results.back().Buffer->Entities.total() : 0;
    });
    results.clear();
    std::size_t numbers = 0;
    volatile double sink = 0;
    const double bare = BestSeconds(3, [&] { sink = BarePass(path.toStdString(), numbers); });
    (void)sink;

    std::printf("file: %.1f MB, %zu entities after expansion, %zu numbers\n", mb, entities, numbers);
    std::printf("reader: %.3f s, bare getline+from_chars: %.3f s\n", ours, bare);
    std::printf("dxf: MB/s %.1f, bare/ours %.2f\n", mb / ours, ours / bare);
    return entities > 0 ? 0 : 1;
}
