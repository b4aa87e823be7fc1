#!/bin/sh
# Renders app_icon.svg into the icon files with ImageMagick. Its SVG renderer draws no gradients,
# so the background gradient is made by ImageMagick itself and the shapes are laid over it.
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
sed 's|fill="url(#bg)"|fill="none"|' app_icon.svg > "$tmp/shapes.svg"
convert -size 1024x1024 -define gradient:angle=135 gradient:'#1565C0-#26A69A' "$tmp/bg.png"
convert -size 1024x1024 xc:none -fill white -draw 'roundrectangle 0,0 1023,1023 220,220' "$tmp/mask.png"
convert "$tmp/bg.png" "$tmp/mask.png" -alpha off -compose CopyOpacity -composite "$tmp/rounded.png"
convert -background none "$tmp/shapes.svg" png32:"$tmp/shapes.png"
convert "$tmp/rounded.png" "$tmp/shapes.png" -compose Over -composite png32:"$tmp/full.png"
convert "$tmp/full.png" -resize 1024x1024 png32:app_icon-1024.png
convert "$tmp/full.png" -resize 512x512 png32:app_icon-512.png
convert "$tmp/full.png" -resize 256x256 png32:app_icon-256.png
convert "$tmp/full.png" -resize 128x128 png32:menubar-128.png
# The smaller sizes of the installed icon theme (hicolor).
for size in 16 24 32 48 64 128; do
  convert "$tmp/full.png" -resize ${size}x${size} png32:app_icon-$size.png
done
convert "$tmp/full.png" -define icon:auto-resize=256,128,64,48,32,16 app_icon.ico
rm -rf "$tmp"
