/*
 * Gives each test its own drive folders: the constructor clears the platform's drive roots and
 * maps c: to a new temporary folder, addDrive and driveLinks point the platform at further ones,
 * and the destructor unmaps every drive before deleting the folders. scratchPath shares one
 * temporary folder for the whole process.
 */
#include "support/drives.h"

#include <QDir>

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
    // The links folder is made only once; later calls point the platform at the same folder again
    // and return its path.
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

std::string scratchPath(const std::string& name) {
    static QTemporaryDir folder;
    return QDir(folder.path()).filePath(QString::fromStdString(name)).toStdString();
}

}  // namespace testsupport
