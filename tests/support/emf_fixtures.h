// Where the EMF samples other programs wrote are kept: $KV_FIXTURES_DIR, or
// the workplace's shared folder beside the source tree. Tests skip when it
// is absent; the samples are never copied into the project.
#pragma once

#include <QDir>
#include <QString>

#include "test_data_dir.h"

namespace kvtest {

inline QString EmfFixtureDir(const char* sub) {
  const QByteArray env = qgetenv("KV_FIXTURES_DIR");
  const QString base = env.isEmpty() ? QString(KV_TEST_DATA_DIR) + "/../../../shared/fixtures" : QString(env);
  return QDir(base + "/emf/" + sub).absolutePath();
}

}  // namespace kvtest
