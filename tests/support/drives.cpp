#include "support/drives.h"

#include "platform/files.h"

namespace testsupport {

TempDrives::TempDrives() {
    platform::clearDriveRoots();
    addDrive('c');
}

TempDrives::~TempDrives() {
    platform::clearDriveRoots();
    for (auto& [drive, dir] : dirs_) delete dir;
    delete links_;
}

std::string TempDrives::driveLinks() {
    if (!links_) links_ = new QTemporaryDir();
    const std::string path = links_->path().toStdString();
    platform::setDriveLinksFolder(path);
    return path;
}

std::string TempDrives::addDrive(char drive) {
    auto* dir = new QTemporaryDir();
    dirs_[drive] = dir;
    const std::string path = dir->path().toStdString();
    platform::setDriveRoot(drive, path);
    return path;
}

std::string TempDrives::host(char drive) const {
    auto it = dirs_.find(drive);
    return it == dirs_.end() ? std::string() : it->second->path().toStdString();
}

}  // namespace testsupport
