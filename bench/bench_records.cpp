// Writing and reading generic fitting records: the cost per record of a fitting with many
// shells, connectors and attributes.
#include <benchmark/benchmark.h>

#include "db/dbtaggedfiler.h"
#include "fittings/genfitting.h"

namespace {

void FillFitting(SAGenFitting& fitting, int meshes)
{
    for (int m = 0; m < meshes; ++m) {
        auto* mesh = new FitMesh;
        mesh->SetSize(16, 'M', 'S');
        for (int c = 0; c < 8; ++c) {
            mesh->SetPoint(0, c, m, c, 0);
            mesh->SetPoint(1, c, m, c, 1);
        }
        fitting.m_data.meshes.Insert(mesh);
    }
    for (int i = 0; i < 4; ++i)
        fitting.m_data.AddConnector(NyFitConnector());
    for (int i = 0; i < 10; ++i) {
        auto* a = new FitAttribute;
        a->name = "Name";
        a->SetValue(i);
        fitting.m_attribs.Insert(a);
    }
}

void BM_WriteFitting(benchmark::State& state)
{
    SAGenFitting fitting;
    FillFitting(fitting, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AcDbMemoryFiler filer;
        fitting.dwgOutFields(&filer);
        benchmark::DoNotOptimize(filer.buffer().size());
    }
}
BENCHMARK(BM_WriteFitting)->Arg(4)->Arg(64);

void BM_ReadFitting(benchmark::State& state)
{
    SAGenFitting fitting;
    FillFitting(fitting, static_cast<int>(state.range(0)));
    AcDbMemoryFiler written;
    fitting.dwgOutFields(&written);
    for (auto _ : state) {
        AcDbMemoryFiler filer;
        filer.setBuffer(written.buffer());
        SAGenFitting read;
        benchmark::DoNotOptimize(read.dwgInFields(&filer));
    }
}
BENCHMARK(BM_ReadFitting)->Arg(4)->Arg(64);

} // namespace
