#!/usr/bin/env bash
# Draws the program's icon (a clock face on a blue tile) at the sizes the
# window and the tray use, with ImageMagick. The PNGs are committed; run this
# only to change the icon.
set -euo pipefail
cd "$(dirname "$0")/../src/widgets/icons"
for size in 16 22 24 32 48 64 128; do
  n=$((size * 4))
  s() { awk -v v="$1" -v n="$n" 'BEGIN { printf "%d", v * n / 64 }'; }
  # Small sizes get bolder strokes so the hands stay visible.
  hand=$(s 5); [ "$size" -le 24 ] && hand=$(s 7)
  ring=$(s 3); [ "$size" -le 24 ] && ring=$(s 4)
  convert -size ${n}x${n} xc:none \
    -fill '#2a6fb0' -stroke none -draw "roundrectangle $(s 1),$(s 1) $(s 63),$(s 63) $(s 12),$(s 12)" \
    -fill white -stroke '#16324f' -strokewidth "$ring" -draw "circle $(s 32),$(s 32) $(s 32),$(s 9)" \
    -stroke '#16324f' -strokewidth "$hand" -draw "line $(s 32),$(s 32) $(s 32),$(s 16)" \
    -stroke '#d9480f' -strokewidth "$hand" -draw "line $(s 32),$(s 32) $(s 44),$(s 38)" \
    -fill '#16324f' -stroke none -draw "circle $(s 32),$(s 32) $(s 32),$(s 28)" \
    -filter Box -resize ${size}x${size} -strip "norvella-$size.png"
done
