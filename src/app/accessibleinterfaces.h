// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_ACCESSIBLEINTERFACES_H
#define TALLYRA_ACCESSIBLEINTERFACES_H

namespace Tallyra {

// Makes the program's widgets, and the toolkit's dialogs', answer screen
// readers through the program's own interfaces where the toolkit's fall
// short. Once is enough; later calls do nothing.
void installAccessibleInterfaces();

} // namespace Tallyra

#endif // TALLYRA_ACCESSIBLEINTERFACES_H
