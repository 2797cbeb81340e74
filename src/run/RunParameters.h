#pragma once
// The values a user gives a run for an experiment series (L = 0.5 m, m = 0.2 kg): they stay with
// the run for the session and beside its recovery copy, in a small JSON file of their own, so that
// the copy itself stays the acquisition file a Save writes.

#include <string>
#include <vector>

struct TRunParameter {
  std::string szName; // "L"
  std::string szUnit; // "m"
  double dValue = 0;
};
using TRunParameters = std::vector<TRunParameter>;

// The parameter named szName, or null.
const TRunParameter* FindParameter(const TRunParameters& Parameters, const std::string& szName);
// Sets (adds or replaces) the named parameter's value and unit.
void SetParameter(TRunParameters& Parameters, const TRunParameter& Parameter);

// The file beside a recovery copy (run-N-DATE-TIME.vlx or .vlxpart) that holds its run's
// parameters: run-N-DATE-TIME.parameters.json.
std::string ParametersPathOf(const std::string& szCopyPath);
bool IsParametersName(const std::string& szName);

// The file's bytes, and back. ParseRunParameters throws EInOutError naming szFileName when the
// bytes are not such a file.
std::string RunParametersBytes(const TRunParameters& Parameters);
TRunParameters ParseRunParameters(const std::string& Bytes, const std::string& szFileName);
// The parameters beside a copy: none when there is no such file; throws as ParseRunParameters,
// or EInOutError when it cannot be read.
TRunParameters ReadParametersBeside(const std::string& szCopyPath);
// Removes the parameter files of szDir whose copy is gone (a session folder empties only once
// they are gone too).
void RemoveOrphanParameters(const std::string& szDir);
