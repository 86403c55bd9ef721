// Class lists shared by the form pieces and the screens that lay out their own controls.

/** Small brand-coloured text: the mint itself is too light to read on the light background. */
export const BRAND_TEXT = 'text-emerald-700 dark:text-primary';

/** A text input or drop-down with an icon on its left (the icon sits in the 2.5rem padding). */
export const FIELD =
  'h-11 w-full rounded-lg border border-input bg-background/60 pr-3 pl-10 text-sm shadow-xs ' +
  'transition-[border-color,box-shadow] outline-none placeholder:text-muted-foreground/70 ' +
  'focus-visible:border-primary focus-visible:ring-3 focus-visible:ring-primary/25 disabled:opacity-60 ' +
  'aria-invalid:border-red-500/70 aria-invalid:focus-visible:ring-red-500/25';

/** The mark after the label of a field the form requires. */
export const REQUIRED_MARK = 'ml-0.5 text-red-600 dark:text-red-400';
