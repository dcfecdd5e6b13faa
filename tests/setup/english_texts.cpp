/*
 * Reads the built English container into a project of its own and only then clears and refills the
 * installer's global language, so a failed read leaves earlier texts standing.
 */
#include "tests/setup/english_texts.h"

#include "setup/classes/language_headers.h"
#include "setup/classes/language_texts.h"

#include "host/owned.h"

#include <gtest/gtest.h>

namespace setup_testing {

void LoadEnglishTexts() {
    host::Owned<XInstall::TXLgProject> project(host::Construct<XInstall::TXLgProject>());
    project->AppID = 111;
    project->AppVer = 400;
    ASSERT_TRUE(XInstall::ReadLgProjectFile(QStringLiteral(SETUP_ENGLISH_LANGUAGE), project.get()));
    XInstall::GlobalLg().Clear();
    XInstall::ApplyLgProject(project.get(), XInstall::GlobalLg());
}

} // namespace setup_testing
