#pragma once
// The settings files read at start-up.

#include "foundation/AppContext.h"
#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"

// Reads the path file, the common settings, the criteria table and the
// sound table into the state, and sets the program profile. Uses the
// state's DevelopmentLayout. Nothing is written.
bool readSettings(const FileSystem& files, const QString& programFolderPath, SharedState& state,
                  SettingsFailure& failure);

// readSettings for the start-up screen: a failure shows the file's path and
// the error, then ends the program with status 1.
void LoadSettings(AppContext& context);
