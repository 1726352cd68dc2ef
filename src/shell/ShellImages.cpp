#include "shell/ShellImages.h"

#include "controls/Bitmaps.h"
#include "controls/Icons.h"
#include "controls/ImageResource.h"

QIcon ShellImages::mainIcon()
{
    return IVesk1().icon();
}

QIcon ShellImages::toolBarTile(int n)
{
    return RMain().cellIcon(n);
}

QPixmap ShellImages::picture(const QString &name)
{
    return pixmapResource(name);
}

QIcon ShellImages::enterIcon()
{
    return IEsegui().icon();
}

QIcon ShellImages::exitIcon()
{
    return IUscita().icon();
}

QIcon ShellImages::helpIcon()
{
    return BHelp64().icon();
}
