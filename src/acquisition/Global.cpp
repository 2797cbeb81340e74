#include "acquisition/Global.h"

#include "acquisition/Acquisition.h"

// Both units' state is defined here, apart from the board wrappers, so code
// that only reads or writes the state links without a device library.
TGlobalState GlobalState;
TAcquisitionState AcquisitionState;

void ResetAcquisitionState() {
  GlobalState = TGlobalState{};
  AcquisitionState = TAcquisitionState{};
}
