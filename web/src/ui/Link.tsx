import type { AnchorHTMLAttributes, TargetedMouseEvent } from 'preact';
import { navigate } from '../router';

type AnchorProps = AnchorHTMLAttributes<HTMLAnchorElement>;

/**
 * An anchor that moves in-app (History API, no document load). Clicks with a modifier key keep the
 * browser's own behaviour.
 */
export function Link({ href, replace, onClick, ...rest }: AnchorProps & { href: string; replace?: boolean }) {
  const handle = (event: TargetedMouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (event.defaultPrevented || event.button !== 0) return;
    if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    navigate(href, { replace });
  };
  return <a href={href} onClick={handle} {...rest} />;
}
