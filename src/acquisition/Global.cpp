#include "acquisition/Global.h"

#include "acquisition/Acquisition.h"

TGlobalState GlobalState;

void ResetAcquisitionState() {
  GlobalState = TGlobalState{};
  AcquisitionState = TAcquisitionState{};
}
