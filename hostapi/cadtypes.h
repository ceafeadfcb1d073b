// Records of the design application that the CAD module interface passes through by
// reference; the design application defines them, the enabler never looks inside.
#pragma once

struct CMeshData;
struct DownloadFitList;
struct SAUnit;
struct LinkInfo;
