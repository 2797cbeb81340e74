#pragma once
// The series file: a JSON file naming the acquisition files of an experiment
// series (relative to its own folder), their parameter values, the graph and
// the recipe. Opening it reads and analyses each run again; a run that is
// missing or damaged is named and left out, the others open.

#include "analysis/ExperimentSeries.h"
#include "run/RunRecord.h"

#include <memory>
#include <string>
#include <vector>

// The file's bytes for the series, the runs' files written relative to the
// folder of szFileName. Throws EInOutError naming the runs without a file
// (a run must be saved before its series).
std::string SeriesFileBytes(const TExperimentSeries& Series, const std::string& szFileName);
// Writes the file through the checked writer.
void WriteSeriesFile(const TExperimentSeries& Series, const std::string& szFileName);

// The series a file describes, its runs named by their full paths, not yet
// analysed. Throws EInOutError naming the file when it cannot be read or is
// not a series file.
TExperimentSeries ReadSeriesFile(const std::string& szFileName);

struct TLoadedSeries {
  TExperimentSeries Series;                                // the runs that opened, analysed
  std::vector<std::shared_ptr<const TRunRecord>> aRecords; // one per run of Series
  std::vector<std::string> aProblems; // one message per run left out, naming its file
};

// Reads every run's acquisition file and analyses it over its range (the
// points the exports write, all but the last), with the series' run fit.
TLoadedSeries LoadSeriesRuns(TExperimentSeries Series);
// Analyses one run record for the series.
void AnalyseSeriesRecord(TSeriesRun& Run, const TRunRecord& Record,
                         const std::optional<TFitModel>& Fit);
// ReadSeriesFile, then LoadSeriesRuns.
TLoadedSeries OpenSeriesFile(const std::string& szFileName);
