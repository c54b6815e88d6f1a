// A fresh, empty drive c: (and any other drive asked for) for one test, removed afterwards.
#pragma once

#include <QTemporaryDir>
#include <map>
#include <string>

namespace testsupport {

class TempDrives {
  public:
    TempDrives();   // maps c: to a new empty folder
    ~TempDrives();  // unmaps every drive and removes the folders
    // Maps another drive letter to a new empty folder and returns its host path.
    std::string addDrive(char drive);
    std::string host(char drive = 'c') const;
    // A fresh, empty drive links folder in use from now on (none until asked for); its host path.
    std::string driveLinks();

  private:
    std::map<char, QTemporaryDir*> dirs_;
    QTemporaryDir* links_ = nullptr;
};

// A path named `name` in a folder of this test process's own, made on first use and removed when the
// process ends, so that suites running side by side on one machine never write the same file.
std::string scratchPath(const std::string& name);

}  // namespace testsupport
